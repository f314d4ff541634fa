#include <Model/MaskToolBuffers.hpp>
#include <Model/PixelBufferRenderable.hpp>
#include <Model/Worker.hpp>

#include "MaskToolBufferStorage.hpp"

#include <MetalGlobals/MetalGlobals.hpp>

#include <platform/gpu/Texture.hpp>

#include <QImageWriter>
#include <QSaveFile>

#include <exception>

namespace model {

namespace storage = mask_tool_storage;
using platform::gpu::PixelBufferFormat;
using platform::gpu::PixelFormat;
namespace TextureUsage = platform::gpu::TextureUsage;

MaskToolImageBuffer::MaskToolImageBuffer(const ComposedElement& composedElement, const QSizeF& size)
    : composedElement_(composedElement)
    , size_(storage::pixelSize(size))
    , bytesPerRow_(storage::rowStride(size_, PixelBufferFormat::bgra32))
{
}

MaskToolBufferStorage* MaskToolImageBuffer::ensureLoadable()
{
    if (!storage_) {
        storage_ = storage::makeStorage(size_, bytesPerRow_, PixelBufferFormat::bgra32);
    }
    return storage_.get();
}

std::shared_ptr<platform::gpu::PixelBuffer> MaskToolImageBuffer::pixelBuffer()
{
    const MaskToolBufferStorage* loadable = ensureLoadable();
    return loadable ? loadable->pixelBuffer : nullptr;
}

std::shared_ptr<platform::gpu::Texture> MaskToolImageBuffer::texture()
{
    MaskToolBufferStorage* loadable = ensureLoadable();
    if (!loadable) {
        return nullptr;
    }
    const auto view = storage::uploadedView(
        *loadable, PixelFormat::bgra8Unorm, TextureUsage::shaderRead | TextureUsage::shaderWrite);
    return view ? std::shared_ptr<platform::gpu::Texture>(view, view->texture().get()) : nullptr;
}

bool MaskToolImageBuffer::renderLayer()
{
    const auto pixels = pixelBuffer();
    auto* renderable = dynamic_cast<PixelBufferRenderable*>(composedElement_.worker.get());
    if (!pixels || !renderable) {
        return false;
    }
    try {
        renderable->render(*pixels);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool MaskToolImageBuffer::applyMask(MaskToolMaskBuffer& mask)
{
    if (mask.intSize() != size_) {
        return false;
    }
    MaskToolBufferStorage* loadable = ensureLoadable();
    const auto maskView = mask.uploadedTextureView();
    if (!loadable || !maskView) {
        return false;
    }
    const auto view = storage::uploadedView(
        *loadable, PixelFormat::bgra8Unorm, TextureUsage::shaderRead | TextureUsage::shaderWrite);
    if (!view) {
        return false;
    }
    const auto* picture = view->texture().get();
    return storage::runComputePass(*metal_globals::MetalGlobals::shared().applyMaskPipelineState(),
        { picture, maskView->texture().get(), picture }, nullptr, *view, size_);
}

bool MaskToolImageBuffer::writePNG(const QUrl& url)
{
    const auto pixels = pixelBuffer();
    if (!pixels || !url.isLocalFile()) {
        return false;
    }
    QSaveFile file(url.toLocalFile());
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(pixels->toImage())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace model
