#include "platform/gpu/PixelBuffer.hpp"

#include "platform/gpu/GpuError.hpp"

namespace platform::gpu {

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
    , bytes_(static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(height))
{
}

QImage PixelBuffer::toImage() const
{
    // Little-endian B, G, R, A bytes are exactly Qt's 32-bit ARGB words.
    const QImage::Format format
        = format_ == PixelBufferFormat::bgra32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_Grayscale8;
    const QImage view(reinterpret_cast<const uchar*>(bytes_.data()), width_, height_, bytesPerRow_, format);
    return view.copy();
}

} // namespace platform::gpu
