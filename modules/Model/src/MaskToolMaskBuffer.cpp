#include <Model/MaskToolBuffers.hpp>

#include "MaskToolBufferStorage.hpp"

#include <MetalGlobals/GpuLayouts.hpp>
#include <MetalGlobals/MetalGlobals.hpp>

#include <platform/gpu/Buffer.hpp>
#include <platform/gpu/Texture.hpp>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace model {

namespace storage = mask_tool_storage;
using platform::gpu::PixelBufferFormat;
using platform::gpu::PixelFormat;
namespace TextureUsage = platform::gpu::TextureUsage;

namespace {

std::uint8_t* row(platform::gpu::PixelBuffer& pixels, int y)
{
    return reinterpret_cast<std::uint8_t*>(pixels.baseAddress())
        + static_cast<std::ptrdiff_t>(y) * pixels.bytesPerRow();
}

// Float steps in the order of the mask formulas; results truncated toward zero.
float combined(float a, float b)
{
    return ((a - 255.0f) * (b - 255.0f) - 65025.0f) / -255.0f;
}

float unitedWithInverse(float a, float b)
{
    return (a - 255.0f) * b / 255.0f + 255.0f;
}

float subtracted(float a, float b)
{
    return (a - 255.0f) * b / -255.0f;
}

std::uint8_t toByte(float value)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
}

struct PixelBufferPair {
    std::shared_ptr<platform::gpu::PixelBuffer> mine;
    std::shared_ptr<platform::gpu::PixelBuffer> theirs;
};

// Both buffers' pixels, loaded in that order; none when either cannot be loaded.
std::optional<PixelBufferPair> loadedPixels(MaskToolMaskBuffer& mine, MaskToolMaskBuffer& theirs)
{
    auto minePixels = mine.pixelBuffer();
    auto theirPixels = theirs.pixelBuffer();
    if (!minePixels || !theirPixels) {
        return std::nullopt;
    }
    return PixelBufferPair { std::move(minePixels), std::move(theirPixels) };
}

} // namespace

MaskToolMaskBuffer::MaskToolMaskBuffer(QString name, const QSizeF& size, bool isRenderTargetSupported)
    : name_(std::move(name))
    , size_(storage::pixelSize(size))
    , isRenderTargetSupported_(isRenderTargetSupported)
    , bytesPerRow_(storage::rowStride(size_, PixelBufferFormat::oneComponent8))
{
}

MaskToolBufferStorage* MaskToolMaskBuffer::ensureLoadable()
{
    if (!storage_) {
        storage_ = storage::makeStorage(size_, bytesPerRow_, PixelBufferFormat::oneComponent8);
    }
    return storage_.get();
}

std::shared_ptr<platform::gpu::PixelBuffer> MaskToolMaskBuffer::pixelBuffer()
{
    const MaskToolBufferStorage* loadable = ensureLoadable();
    return loadable ? loadable->pixelBuffer : nullptr;
}

std::shared_ptr<platform::gpu::PixelBufferTexture> MaskToolMaskBuffer::uploadedTextureView()
{
    MaskToolBufferStorage* loadable = ensureLoadable();
    if (!loadable) {
        return nullptr;
    }
    const unsigned usage = TextureUsage::shaderRead | TextureUsage::shaderWrite
        | (isRenderTargetSupported_ ? TextureUsage::renderTarget : 0u);
    return storage::uploadedView(*loadable, PixelFormat::r8Unorm, usage);
}

std::shared_ptr<platform::gpu::Texture> MaskToolMaskBuffer::texture()
{
    const auto view = uploadedTextureView();
    if (!view) {
        return nullptr;
    }
    // The texture keeps the view (and with it the pixels) alive.
    return std::shared_ptr<platform::gpu::Texture>(view, view->texture().get());
}

void MaskToolMaskBuffer::clear()
{
    MaskToolBufferStorage* loadable = ensureLoadable();
    if (!loadable) {
        return;
    }
    std::memset(loadable->pixelBuffer->baseAddress(), 0, loadable->pixelBuffer->dataSize());
    url_.reset();
}

bool MaskToolMaskBuffer::isEmpty()
{
    const auto pixels = pixelBuffer();
    if (!pixels) {
        return false;
    }
    for (int y = 0; y < pixels->height(); ++y) {
        const std::uint8_t* bytes = row(*pixels, y);
        if (std::any_of(bytes, bytes + pixels->width(), [](std::uint8_t value) { return value != 0; })) {
            return false;
        }
    }
    return true;
}

bool MaskToolMaskBuffer::hasLayoutOf(const MaskToolMaskBuffer& other) const
{
    return size_ == other.size_ && bytesPerRow_ == other.bytesPerRow_;
}

bool MaskToolMaskBuffer::hasSameContents(MaskToolMaskBuffer& other)
{
    if (!hasLayoutOf(other)) {
        return false;
    }
    const auto pixels = loadedPixels(*this, other);
    if (!pixels) {
        return false;
    }
    const auto& [mine, theirs] = *pixels;
    for (int y = 0; y < mine->height(); ++y) {
        if (std::memcmp(row(*mine, y), row(*theirs, y), static_cast<std::size_t>(mine->width())) != 0) {
            return false;
        }
    }
    return true;
}

void MaskToolMaskBuffer::invert()
{
    const auto pixels = pixelBuffer();
    if (!pixels) {
        return;
    }
    std::vector<float> scratch(static_cast<std::size_t>(pixels->width()));
    for (int y = 0; y < pixels->height(); ++y) {
        std::uint8_t* bytes = row(*pixels, y);
        std::transform(bytes, bytes + pixels->width(), scratch.begin(),
            [](std::uint8_t a) { return (static_cast<float>(a) - 255.0f) * -1.0f; });
        std::transform(scratch.begin(), scratch.end(), bytes, toByte);
    }
    url_.reset();
}

bool MaskToolMaskBuffer::copy(MaskToolMaskBuffer& other)
{
    if (!hasLayoutOf(other)) {
        return false;
    }
    const auto pixels = loadedPixels(*this, other);
    if (!pixels) {
        return false;
    }
    const auto& [mine, theirs] = *pixels;
    std::memcpy(mine->baseAddress(), theirs->baseAddress(), mine->dataSize());
    url_ = other.url_;
    return true;
}

bool MaskToolMaskBuffer::combineWith(MaskToolMaskBuffer& a, MaskToolMaskBuffer& b, float (*operation)(float, float))
{
    url_.reset();
    if (!hasLayoutOf(a) || !hasLayoutOf(b)) {
        return false;
    }
    const auto out = pixelBuffer();
    const auto first = a.pixelBuffer();
    const auto second = b.pixelBuffer();
    if (!out || !first || !second) {
        return false;
    }
    const auto width = static_cast<std::size_t>(out->width());
    std::vector<float> rowA(width);
    std::vector<float> rowB(width);
    std::vector<float> result(width);
    for (int y = 0; y < out->height(); ++y) {
        const std::uint8_t* bytesA = row(*first, y);
        const std::uint8_t* bytesB = row(*second, y);
        std::copy(bytesA, bytesA + width, rowA.begin());
        std::copy(bytesB, bytesB + width, rowB.begin());
        std::transform(rowA.begin(), rowA.end(), rowB.begin(), result.begin(), operation);
        std::transform(result.begin(), result.end(), row(*out, y), toByte);
    }
    return true;
}

bool MaskToolMaskBuffer::combine(MaskToolMaskBuffer& a, MaskToolMaskBuffer& b)
{
    return combineWith(a, b, combined);
}

bool MaskToolMaskBuffer::subtract(MaskToolMaskBuffer& a, MaskToolMaskBuffer& b)
{
    return combineWith(a, b, subtracted);
}

bool MaskToolMaskBuffer::unionWithInverse(MaskToolMaskBuffer& a, MaskToolMaskBuffer& b)
{
    return combineWith(a, b, unitedWithInverse);
}

bool MaskToolMaskBuffer::applyWand(MaskToolMaskBuffer& a, MaskToolMaskBuffer& b, MaskToolImageBuffer& image,
    const QColor& seedColor, float sensitivity)
{
    url_.reset();
    if (!hasLayoutOf(a) || !hasLayoutOf(b) || image.intSize() != size_) {
        return false;
    }
    const auto maskA = a.uploadedTextureView();
    const auto maskB = b.uploadedTextureView();
    const auto picture = image.texture();
    const auto output = uploadedTextureView();
    if (!maskA || !maskB || !picture || !output) {
        return false;
    }
    const auto& globals = metal_globals::MetalGlobals::shared();
    const metal_globals::CombineMasksUniforms uniforms(seedColor, sensitivity);
    const auto uniformBuffer = globals.device()->makeBuffer(&uniforms, sizeof uniforms);
    if (!uniformBuffer) {
        return false;
    }
    // The kernel reads the picture at 0, the mask so far (a) at 1 and the mask to add (b) at 2, and writes 3.
    return storage::runComputePass(*globals.combineMasksPipelineState(),
        { picture.get(), maskA->texture().get(), maskB->texture().get(), output->texture().get() }, uniformBuffer.get(),
        *output, size_);
}

void MaskToolMaskBuffer::draw(const std::function<void(QPainter&)>& body)
{
    const auto pixels = pixelBuffer();
    if (!pixels) {
        return;
    }
    QImage canvas(reinterpret_cast<uchar*>(pixels->baseAddress()), pixels->width(), pixels->height(),
        pixels->bytesPerRow(), QImage::Format_Grayscale8);
    QPainter painter(&canvas);
    if (!painter.isActive()) {
        return;
    }
    body(painter);
}

std::shared_ptr<platform::gpu::PixelBufferTexture> MaskToolMaskBuffer::makeRenderTargetTexture()
{
    MaskToolBufferStorage* loadable = ensureLoadable();
    if (!loadable) {
        return nullptr;
    }
    return storage::extraView(*loadable, PixelFormat::r8Unorm, TextureUsage::renderTarget);
}

} // namespace model
