#include "platform/gpu/PixelBuffer.hpp"

#include "platform/gpu/GpuError.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform::gpu {

namespace {

constexpr std::size_t hugePage = std::size_t { 2 } << 20;

// Zeroed bytes from the heap. Blocks of a video frame's size start on a huge page and offer the kernel their
// whole huge pages: memory the heap takes fresh from the kernel faults once for every 4 KiB on first touch, which
// for a 1080p frame costs several times its filling, and a huge page faults once for 512 of them.
std::byte* zeroedBytes(std::size_t size)
{
    if (size < hugePage) {
        return static_cast<std::byte*>(std::calloc(std::max<std::size_t>(size, 1), 1));
    }
    void* bytes = nullptr;
    if (posix_memalign(&bytes, hugePage, size) != 0) {
        return nullptr;
    }
    madvise(bytes, size / hugePage * hugePage, MADV_HUGEPAGE); // a hint: the block works without huge pages
    std::memset(bytes, 0, size);
    return static_cast<std::byte*>(bytes);
}

} // namespace

void PixelBuffer::FreeBytes::operator()(std::byte* bytes) const
{
    std::free(bytes);
}

int bytesPerPixel(PixelBufferFormat format)
{
    return format == PixelBufferFormat::bgra32 ? 4 : 1;
}

int alignedBytesPerRow(int width, PixelBufferFormat format, int alignment)
{
    const int tight = width * bytesPerPixel(format);
    return (tight + alignment - 1) / alignment * alignment;
}

std::shared_ptr<PixelBuffer> PixelBuffer::create(
    int width, int height, PixelBufferFormat format, int bytesPerRowAlignment)
{
    if (width <= 0 || height <= 0 || bytesPerRowAlignment < 1) {
        throw GpuException(GpuError::invalidArgument, "pixel buffer needs a positive size and alignment");
    }
    return std::make_shared<PixelBuffer>(
        width, height, format, alignedBytesPerRow(width, format, bytesPerRowAlignment));
}

PixelBuffer::PixelBuffer(int width, int height, PixelBufferFormat format, int bytesPerRow)
    : width_(width)
    , height_(height)
    , format_(format)
    , bytesPerRow_(bytesPerRow)
    , size_(static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(height))
    , bytes_(zeroedBytes(size_))
{
    if (!bytes_) {
        throw std::bad_alloc();
    }
}

QImage PixelBuffer::toImage() const
{
    // Little-endian B, G, R, A bytes are exactly Qt's 32-bit ARGB words.
    const QImage::Format format
        = format_ == PixelBufferFormat::bgra32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_Grayscale8;
    const QImage view(reinterpret_cast<const uchar*>(bytes_.get()), width_, height_, bytesPerRow_, format);
    return view.copy();
}

} // namespace platform::gpu
