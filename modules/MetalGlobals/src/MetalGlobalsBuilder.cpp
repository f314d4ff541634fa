// Creation of the shared GPU state: every program is looked up by its shader function name and compiled up
// front, in a fixed order, so that a missing or broken one stops the program at start with its message.
#include "MetalGlobals/GpuLayouts.hpp"
#include "MetalGlobals/MetalGlobals.hpp"

#include <platform/gpu/GpuError.hpp>

#include <QTransform>

namespace metal_globals {

using namespace platform::gpu;

class MetalGlobalsBuilder {
public:
    MetalGlobalsBuilder(std::shared_ptr<Device> device, const ShaderLibrary& library, DeviceFeatures features)
        : device_(std::move(device))
        , library_(library)
        , features_(features)
    {
    }

    std::unique_ptr<MetalGlobals> build()
    {
        std::unique_ptr<MetalGlobals> globals(new MetalGlobals());
        globals->device_ = device_;
        globals->commandQueue_ = device_->makeCommandQueue();
        buildPlainPipeline(*globals);
        buildStraightColourPipeline(*globals);
        buildTexturedQuadPipelines(*globals);
        buildTextPipeline(*globals);
        buildKernels(*globals);
        buildConstantBuffers(*globals);
        return globals;
    }

private:
    static constexpr const char* texturedQuadFragments[8] = {
        "texturedQuadFragment",
        "texturedQuadFragmentC",
        "texturedQuadFragmentM",
        "texturedQuadFragmentS",
        "texturedQuadFragmentCM",
        "texturedQuadFragmentCS",
        "texturedQuadFragmentMS",
        "texturedQuadFragmentCMS",
    };
    // Selector index (chroma·4 + mask·2 + segmentation) of each fragment function above.
    static constexpr int selectorIndex[8] = { 0, 4, 2, 1, 6, 5, 3, 7 };

    ShaderFunction function(const char* name, MetalGlobalsError error) const
    {
        auto found = library_.function(name);
        if (!found) {
            throw MetalGlobalsException(error, name);
        }
        return *found;
    }

    ShaderFunction vertexFunction(const char* name) const { return function(name, MetalGlobalsError::vertexFunction); }

    ShaderFunction fragmentFunction(const char* name) const
    {
        return function(name, MetalGlobalsError::fragmentFunction);
    }

    // The GPU layer's message names the shader functions of the program that failed.
    MetalGlobals::PipelinePointer compile(const RenderPipelineDescriptor& descriptor, MetalGlobalsError error) const
    {
        try {
            return device_->makeRenderPipelineState(descriptor);
        } catch (const GpuException& gpuError) {
            throw MetalGlobalsException(error, gpuError.what());
        }
    }

    void buildPlainPipeline(MetalGlobals& globals) const
    {
        RenderPipelineDescriptor descriptor;
        descriptor.vertexFunction = vertexFunction("vertex_function");
        descriptor.fragmentFunction = fragmentFunction("fragment_function");
        descriptor.colorPixelFormat = PixelFormat::bgra8Unorm;
        descriptor.sampleCount = MetalGlobals::msaaSampleCount;
        descriptor.vertexAttributes = { { 0, 0, VertexFormat::float2, offsetof(Vertex, x) },
            { 1, 0, VertexFormat::uint1, offsetof(Vertex, rgba) } };
        descriptor.vertexBufferLayouts = { { 0, sizeof(Vertex) } };
        globals.msPipelineState_ = compile(descriptor, MetalGlobalsError::multisamplePipeline);
        descriptor.sampleCount = 1;
        globals.plainPipelineState_ = compile(descriptor, MetalGlobalsError::pipeline);
    }

    void buildStraightColourPipeline(MetalGlobals& globals) const
    {
        RenderPipelineDescriptor descriptor;
        descriptor.vertexFunction = vertexFunction("straightColourVertex");
        descriptor.fragmentFunction = fragmentFunction("straightColourFragment");
        descriptor.colorPixelFormat = PixelFormat::bgra8Unorm;
        descriptor.blendingEnabled = false;
        globals.straightColourPipelineState_ = compile(descriptor, MetalGlobalsError::pipeline);
    }

    void buildTexturedQuadPipelines(MetalGlobals& globals) const
    {
        RenderPipelineDescriptor descriptor;
        descriptor.vertexFunction = vertexFunction("texturedQuadVertex");
        descriptor.fragmentFunction = fragmentFunction("texturedQuadFragment");
        descriptor.colorPixelFormat = PixelFormat::bgra8Unorm;
        // The quad's positions (float4) and texture coordinates (float2) come from vertex buffers 0 and 1.
        descriptor.vertexAttributes = { { 0, 0, VertexFormat::float4, 0 }, { 1, 1, VertexFormat::float2, 0 } };
        descriptor.vertexBufferLayouts = { { 0, 4 * sizeof(float) }, { 1, 2 * sizeof(float) } };
        // The vertex function reads the whole quad to find its sides (analytic edge smoothing).
        descriptor.vertexBuffersReadAsStorage = true;
        for (int variant = 0; variant < 8; ++variant) {
            descriptor.fragmentFunction = fragmentFunction(texturedQuadFragments[variant]);
            const auto index = static_cast<std::size_t>(selectorIndex[variant]);
            descriptor.sampleCount = 1;
            globals.texturePipelineStates_[index] = compile(descriptor, MetalGlobalsError::pipeline);
            descriptor.sampleCount = MetalGlobals::msaaSampleCount;
            globals.texturePipelineStates_[8 + index] = compile(descriptor, MetalGlobalsError::pipeline);
            descriptor.sampleCount = 1;
            descriptor.blendingEnabled = false;
            globals.replacingTexturePipelineStates_[index] = compile(descriptor, MetalGlobalsError::pipeline);
            descriptor.blendingEnabled = true;
        }
        descriptor.fragmentFunction = fragmentFunction("texturedQuadFragment");
        descriptor.sampleCount = 1;
        descriptor.colorPixelFormat = PixelFormat::r8Unorm;
        descriptor.destinationFactor = BlendFactor::oneMinusSourceColor;
        globals.texturePipelineState8_ = compile(descriptor, MetalGlobalsError::pipeline);

        SamplerDescriptor sampler;
        globals.linearSamplerState_ = device_->makeSamplerState(sampler);
        sampler.minFilter = SamplerFilter::nearest;
        sampler.magFilter = SamplerFilter::nearest;
        globals.nearestSamplerState_ = device_->makeSamplerState(sampler);
    }

    void buildTextPipeline(MetalGlobals& globals) const
    {
        SamplerDescriptor sampler;
        sampler.minFilter = SamplerFilter::nearest;
        sampler.magFilter = SamplerFilter::linear;
        sampler.sAddressMode = SamplerAddressMode::clampToZero;
        sampler.tAddressMode = SamplerAddressMode::clampToZero;
        globals.textSamplerState_ = device_->makeSamplerState(sampler);

        // Every caller draws text with this pipeline, so it is as required as the others.
        RenderPipelineDescriptor descriptor;
        descriptor.vertexFunction = vertexFunction("text_vertex_shade");
        descriptor.fragmentFunction = fragmentFunction("text_fragment_shade");
        descriptor.colorPixelFormat = PixelFormat::bgra8Unorm;
        descriptor.sampleCount = MetalGlobals::msaaSampleCount;
        descriptor.sourceFactor = BlendFactor::sourceAlpha;
        descriptor.destinationFactor = BlendFactor::oneMinusSourceAlpha;
        descriptor.vertexAttributes = { { 0, 0, VertexFormat::float4, offsetof(MTVertex, position) },
            { 1, 0, VertexFormat::float2, offsetof(MTVertex, texCoords) } };
        descriptor.vertexBufferLayouts = { { 0, sizeof(MTVertex) } };
        globals.textPipelineState_ = compile(descriptor, MetalGlobalsError::textPipeline);
        descriptor.sampleCount = 1;
        globals.singleSampleTextPipelineState_ = compile(descriptor, MetalGlobalsError::textPipeline);
    }

    std::shared_ptr<ComputePipelineState> kernel(const char* name) const
    {
        const ShaderFunction found = function(name, MetalGlobalsError::kernelFunction);
        try {
            return device_->makeComputePipelineState(found);
        } catch (const GpuException& gpuError) {
            throw MetalGlobalsException(MetalGlobalsError::pipeline, gpuError.what());
        }
    }

    void buildKernels(MetalGlobals& globals) const
    {
        globals.applyMaskPipelineState_ = kernel("applyMaskKernel");
        globals.combineMasksPipelineState_
            = kernel(features_.fullSizeThreadgroups ? "combineMasksKernel" : "safeCombineMasksKernel");
    }

    void buildConstantBuffers(MetalGlobals& globals) const
    {
        globals.defaultQuadBuffers_ = MetalQuadBuffers::create(*device_, { 0, 0, 1, 1 });
        const Uniforms identity(QTransform(), 1.0f);
        globals.identityUniformsBuffer_ = device_->makeBuffer(&identity, sizeof identity);
        const std::uint16_t rectangleIndices[6] = { 0, 1, 2, 2, 3, 0 };
        globals.rectangleFillIndexBuffer_ = device_->makeBuffer(rectangleIndices, sizeof rectangleIndices);
        if (!globals.defaultQuadBuffers_ || !globals.identityUniformsBuffer_ || !globals.rectangleFillIndexBuffer_) {
            throw MetalGlobalsException(MetalGlobalsError::constantBuffer);
        }
    }

    std::shared_ptr<Device> device_;
    const ShaderLibrary& library_;
    DeviceFeatures features_;
};

std::unique_ptr<MetalGlobals> MetalGlobals::create(
    std::shared_ptr<Device> device, const ShaderLibrary& library, DeviceFeatures features)
{
    return MetalGlobalsBuilder(std::move(device), library, features).build();
}

} // namespace metal_globals
