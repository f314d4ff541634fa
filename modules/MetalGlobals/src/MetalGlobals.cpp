#include "MetalGlobals/MetalGlobals.hpp"

#include "MetalGlobals/ResourceBundle.hpp"

#include <platform/gpu/GpuError.hpp>

#include <QDir>

namespace metal_globals {
namespace {

constexpr std::int64_t initialPoolCount = 256;

} // namespace

std::string describe(MetalGlobalsError error)
{
    switch (error) {
    case MetalGlobalsError::defaultLibrary:
        return "ERROR CREATING DEFAULT LIBRARY";
    case MetalGlobalsError::vertexFunction:
        return "ERROR LOADING VERTEX FUNCTION";
    case MetalGlobalsError::fragmentFunction:
        return "ERROR LOADING FRAGMENT FUNCTION";
    case MetalGlobalsError::multisamplePipeline:
        return "ERROR CREATING PIPELINE STATE FOR MULTI-SAMPLE DRAWING RENDERING";
    case MetalGlobalsError::pipeline:
        return "ERROR CREATING PIPELINE STATE";
    case MetalGlobalsError::textPipeline:
        return "ERROR CREATING TEXT PIPELINE STATE";
    case MetalGlobalsError::kernelFunction:
        return "ERROR LOADING KERNEL FUNCTION";
    case MetalGlobalsError::constantBuffer:
        return "ERROR CREATING CONSTANT BUFFERS";
    }
    return "ERROR CREATING THE GPU STATE";
}

DeviceFeatures DeviceFeatures::of(const platform::gpu::Device& device)
{
    return { device.maxComputeWorkGroupInvocations() >= 256 };
}

MetalGlobals& MetalGlobals::shared()
{
    // Never destroyed: background work (decoding, cache writes, offline frames) may still take buffers from its
    // pools while the process exits. Its GL objects go with the device before the windowing system does.
    static MetalGlobals* const instance = [] {
        try {
            auto device = platform::gpu::Device::systemDefault();
            const DeviceFeatures features = DeviceFeatures::of(*device);
            return create(std::move(device), defaultLibrary(), features).release();
        } catch (const std::exception& error) {
            qFatal("%s", error.what());
        }
    }();
    return *instance;
}

platform::gpu::ShaderLibrary MetalGlobals::defaultLibrary()
{
    try {
        return platform::gpu::ShaderLibrary::fromDirectory(metalGlobalsBundlePath() + QStringLiteral("/Shaders"));
    } catch (const platform::gpu::GpuException& error) {
        throw MetalGlobalsException(MetalGlobalsError::defaultLibrary, error.what());
    }
}

const std::map<QString, QVariant>& MetalGlobals::pixelBufferAttributes()
{
    static const std::map<QString, QVariant> attributes { { QStringLiteral("gpuCompatible"), QVariant(true) } };
    return attributes;
}

const MetalGlobals::PipelinePointer& MetalGlobals::texturePipelineState(const TexturedQuadVariant& variant) const
{
    const std::size_t inputs = (variant.chroma ? 4u : 0u) + (variant.mask ? 2u : 0u) + (variant.segmentation ? 1u : 0u);
    if (variant.replacing && !variant.multisampled) {
        return replacingTexturePipelineStates_[inputs];
    }
    const std::size_t index = (variant.multisampled ? 8u : 0u) + inputs;
    return texturePipelineStates_[index];
}

const MetalGlobals::PipelinePointer& MetalGlobals::plainPipelineState(int sampleCount) const
{
    return sampleCount == msaaSampleCount ? msPipelineState_ : plainPipelineState_;
}

const MetalGlobals::PipelinePointer& MetalGlobals::textPipelineState(int sampleCount) const
{
    return sampleCount == msaaSampleCount ? textPipelineState_ : singleSampleTextPipelineState_;
}

const std::shared_ptr<RecyclableBufferCache>& MetalGlobals::pool(
    std::shared_ptr<RecyclableBufferCache>& field, std::int64_t bufferLength)
{
    if (!field) {
        field = RecyclableBufferCache::create(device_, bufferLength, initialPoolCount);
    }
    return field;
}

const std::shared_ptr<RecyclableBufferCache>& MetalGlobals::vertexUniformsBufferCache()
{
    return pool(vertexUniformsBufferCache_, 64);
}

const std::shared_ptr<RecyclableBufferCache>& MetalGlobals::fragmentUniformsBufferCache()
{
    return pool(fragmentUniformsBufferCache_, 32);
}

const std::shared_ptr<RecyclableBufferCache>& MetalGlobals::textUniformsBufferCache()
{
    return pool(textUniformsBufferCache_, 96);
}

const std::shared_ptr<RecyclableBufferCache>& MetalGlobals::textFillVertexBufferCache()
{
    return pool(textFillVertexBufferCache_, 48);
}

void MetalGlobals::purgeUniformsBufferCaches()
{
    vertexUniformsBufferCache_.reset();
    fragmentUniformsBufferCache_.reset();
}

} // namespace metal_globals
