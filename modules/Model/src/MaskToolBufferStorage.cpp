#include "MaskToolBufferStorage.hpp"

#include <MetalGlobals/MetalGlobals.hpp>

#include <platform/gpu/Buffer.hpp>
#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/ComputeCommandEncoder.hpp>
#include <platform/gpu/GpuError.hpp>
#include <platform/gpu/Texture.hpp>

#include <QGuiApplication>

#include <limits>
#include <stdexcept>

namespace model::mask_tool_storage {

using platform::gpu::PixelBufferFormat;

namespace {

std::shared_ptr<platform::gpu::Device> gpuDevice()
{
    // The GPU needs the GUI application; without one the buffers stay CPU-only.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return nullptr;
    }
    return metal_globals::MetalGlobals::shared().device();
}

std::shared_ptr<platform::gpu::PixelBufferTexture> makeView(MaskToolBufferStorage& storage,
    std::shared_ptr<platform::gpu::TextureCache>& cache, platform::gpu::PixelFormat format, unsigned usage)
{
    try {
        if (!cache) {
            const auto device = gpuDevice();
            if (!device) {
                return nullptr;
            }
            cache = platform::gpu::TextureCache::create(device, usage);
        }
        const auto& pixels = *storage.pixelBuffer;
        auto result = cache->makeTexture(storage.pixelBuffer, format, pixels.width(), pixels.height(), 0);
        return result.status == platform::gpu::TextureCacheStatus::success ? result.texture : nullptr;
    } catch (const platform::gpu::GpuException&) {
        return nullptr;
    }
}

} // namespace

common::IntSize pixelSize(const QSizeF& size)
{
    try {
        return common::IntSize(size);
    } catch (const std::domain_error&) {
        return {};
    }
}

int rowStride(const common::IntSize& size, PixelBufferFormat format)
{
    constexpr std::int64_t limit = std::numeric_limits<int>::max() - maskToolRowAlignment;
    const std::int64_t pixelBytes = platform::gpu::bytesPerPixel(format);
    if (size.width < 0 || size.height < 0 || size.width > limit / pixelBytes) {
        return 0;
    }
    const std::int64_t unpadded = size.width * pixelBytes;
    const std::int64_t stride = (unpadded + maskToolRowAlignment - 1) / maskToolRowAlignment * maskToolRowAlignment;
    if (stride > 0 && size.height > std::numeric_limits<int>::max() / stride) {
        return 0;
    }
    return static_cast<int>(stride);
}

std::unique_ptr<MaskToolBufferStorage> makeStorage(
    const common::IntSize& size, int bytesPerRow, PixelBufferFormat format)
{
    if (size.width <= 0 || size.height <= 0 || bytesPerRow <= 0) {
        return nullptr;
    }
    auto storage = std::make_unique<MaskToolBufferStorage>();
    try {
        storage->pixelBuffer = std::make_shared<platform::gpu::PixelBuffer>(
            static_cast<int>(size.width), static_cast<int>(size.height), format, bytesPerRow);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return storage;
}

std::shared_ptr<platform::gpu::PixelBufferTexture> uploadedView(
    MaskToolBufferStorage& storage, platform::gpu::PixelFormat format, unsigned usage)
{
    if (!storage.textureView) {
        storage.textureView = makeView(storage, storage.textureCache, format, usage);
    }
    if (storage.textureView) {
        storage.textureView->upload();
    }
    return storage.textureView;
}

std::shared_ptr<platform::gpu::PixelBufferTexture> extraView(
    MaskToolBufferStorage& storage, platform::gpu::PixelFormat format, unsigned usage)
{
    std::shared_ptr<platform::gpu::TextureCache> cache;
    return makeView(storage, cache, format, usage);
}

bool runComputePass(const platform::gpu::ComputePipelineState& pipeline,
    std::initializer_list<const platform::gpu::Texture*> textures, const platform::gpu::Buffer* uniforms,
    platform::gpu::PixelBufferTexture& output, const common::IntSize& outputSize)
{
    try {
        const auto commandBuffer = metal_globals::MetalGlobals::shared().commandQueue()->makeCommandBuffer();
        if (!commandBuffer) {
            return false;
        }
        auto encoder = commandBuffer->makeComputeCommandEncoder();
        if (!encoder) {
            return false;
        }
        encoder->setComputePipelineState(pipeline);
        int index = 0;
        for (const platform::gpu::Texture* texture : textures) {
            encoder->setTexture(*texture, index++);
        }
        if (uniforms) {
            encoder->setBuffer(*uniforms, 0, 0);
        }
        constexpr int group = 16;
        encoder->dispatchThreadgroups({ static_cast<int>((outputSize.width + group - 1) / group),
                                          static_cast<int>((outputSize.height + group - 1) / group), 1 },
            { group, group, 1 });
        encoder->endEncoding();
        encoder.reset();
        output.encodeReadback(*commandBuffer);
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
        return true;
    } catch (const platform::gpu::GpuException&) {
        return false;
    }
}

} // namespace model::mask_tool_storage
