#include "MetalGlobals/MetalGlobals.hpp"

#include "MetalGlobals/ResourceBundle.hpp"

#include <platform/gpu/GpuError.hpp>

#include <QDir>

#include <mutex>

namespace metal_globals {
namespace {

constexpr std::int64_t initialPoolCount = 256;

} // namespace

MetalGlobalsException::MetalGlobalsException(
    MetalGlobalsError error, const std::string& message, std::string functionName)
    : std::runtime_error(message)
    , error_(error)
    , functionName_(std::move(functionName))
{
}

DeviceFeatures DeviceFeatures::of(const platform::gpu::Device& device)
{
    return { device.maxComputeWorkGroupInvocations() >= 256 };
}

MetalGlobals& MetalGlobals::shared()
{
    static std::once_flag once;
    static std::unique_ptr<MetalGlobals> instance;
    std::call_once(once, [] {
        try {
            auto device = platform::gpu::Device::systemDefault();
            const DeviceFeatures features = DeviceFeatures::of(*device);
            instance = create(std::move(device), defaultLibrary(), features);
        } catch (const MetalGlobalsException& error) {
            qFatal("%s%s%s", error.what(),
                error.functionName().empty() ? "" : "\nshader function: ", error.functionName().c_str());
        } catch (const std::exception& error) {
            qFatal("%s", error.what());
        }
    });
    return *instance;
}

platform::gpu::ShaderLibrary MetalGlobals::defaultLibrary()
{
    try {
        return platform::gpu::ShaderLibrary::fromDirectory(metalGlobalsBundlePath() + QStringLiteral("/Shaders"));
    } catch (const platform::gpu::GpuError& error) {
        throw MetalGlobalsException(
            MetalGlobalsError::defaultLibrary, std::string("ERROR CREATING DEFAULT LIBRARY: ") + error.what());
    }
}

const std::map<QString, QVariant>& MetalGlobals::pixelBufferAttributes()
{
    static const std::map<QString, QVariant> attributes { { QStringLiteral("gpuCompatible"), QVariant(true) } };
    return attributes;
}

const MetalGlobals::PipelinePointer& MetalGlobals::texturePipelineState(
    bool multisampled, bool chroma, bool mask, bool segmentation) const
{
    const std::size_t index
        = (multisampled ? 8u : 0u) + (chroma ? 4u : 0u) + (mask ? 2u : 0u) + (segmentation ? 1u : 0u);
    return texturePipelineStates_[index];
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
