#pragma once

#include <MetalGlobals/MetalQuadBuffers.hpp>
#include <MetalGlobals/RecyclableBuffer.hpp>

#include <platform/errors/CodedException.hpp>
#include <platform/gpu/Buffer.hpp>
#include <platform/gpu/CommandQueue.hpp>
#include <platform/gpu/ComputePipelineState.hpp>
#include <platform/gpu/Device.hpp>
#include <platform/gpu/RenderPipelineState.hpp>
#include <platform/gpu/SamplerState.hpp>
#include <platform/gpu/ShaderLibrary.hpp>

#include <QString>
#include <QVariant>

#include <array>
#include <map>
#include <memory>
#include <string>

namespace metal_globals {

enum class MetalGlobalsError {
    defaultLibrary,
    vertexFunction,
    fragmentFunction,
    multisamplePipeline,
    pipeline,
    textPipeline,
    kernelFunction,
    constantBuffer,
};

// The message the program stops with for each case.
std::string describe(MetalGlobalsError error);

// A set-up failure of the GPU state; the detail names the shader function and carries the GPU layer's message.
using MetalGlobalsException = platform::errors::CodedException<MetalGlobalsError>;

// Which of the sixteen textured-quad pipelines a draw needs, named at the call site:
// `texturePipelineState({ .chroma = true, .mask = true })`.
struct TexturedQuadVariant {
    bool multisampled = false;
    bool chroma = false;
    bool mask = false;
    bool segmentation = false;
    // Writes its pixels without blending: for the first draw onto a target cleared to transparent black, where
    // that gives the blended result without reading the target. Single-sample only.
    bool replacing = false;
};

// What the device can run that decides between kernel variants.
struct DeviceFeatures {
    bool fullSizeThreadgroups = true; // 16 x 16 = 256 invocations per compute group

    static DeviceFeatures of(const platform::gpu::Device& device);
};

// The one process-wide GPU state: device, command queue, every program compiled up front, the text sampler,
// the constant buffers and four pools of uniform buffers. Every object handed out is present: a set-up that
// cannot build all of them stops the program at start with a clear message. Use on the GUI thread.
class MetalGlobals {
public:
    static constexpr int msaaSampleCount = 4;

    // The instance, made on first use; stops the program when the GPU state cannot be built.
    static MetalGlobals& shared();
    // Builds a GPU state from a shader library; throws MetalGlobalsException.
    static std::unique_ptr<MetalGlobals> create(std::shared_ptr<platform::gpu::Device> device,
        const platform::gpu::ShaderLibrary& library, DeviceFeatures features);
    // The shader library of the module's bundle; throws MetalGlobalsException(defaultLibrary).
    static platform::gpu::ShaderLibrary defaultLibrary();
    // The attributes with which other parts make pixel buffers that textures can be made from.
    static const std::map<QString, QVariant>& pixelBufferAttributes();

    using PipelinePointer = std::shared_ptr<platform::gpu::RenderPipelineState>;

    [[nodiscard]] const std::shared_ptr<platform::gpu::Device>& device() const { return device_; }
    [[nodiscard]] const std::shared_ptr<platform::gpu::CommandQueue>& commandQueue() const { return commandQueue_; }

    [[nodiscard]] const PipelinePointer& texturePipelineState() const { return texturePipelineStates_[0]; }
    [[nodiscard]] const PipelinePointer& texturePipelineStateC() const { return texturePipelineStates_[4]; }
    [[nodiscard]] const PipelinePointer& texturePipelineStateM() const { return texturePipelineStates_[2]; }
    [[nodiscard]] const PipelinePointer& texturePipelineStateCM() const { return texturePipelineStates_[6]; }
    [[nodiscard]] const PipelinePointer& texturePipelineState8() const { return texturePipelineState8_; }
    [[nodiscard]] const PipelinePointer& msPipelineState() const { return msPipelineState_; }
    [[nodiscard]] const PipelinePointer& msTexturePipelineState() const { return texturePipelineStates_[8]; }
    [[nodiscard]] const PipelinePointer& msTexturePipelineStateC() const { return texturePipelineStates_[12]; }
    [[nodiscard]] const PipelinePointer& msTexturePipelineStateM() const { return texturePipelineStates_[10]; }
    [[nodiscard]] const PipelinePointer& msTexturePipelineStateCM() const { return texturePipelineStates_[14]; }
    [[nodiscard]] const PipelinePointer& textPipelineState() const { return textPipelineState_; }
    // Copies a premultiplied texture onto the target as straight colour (see RenderableMTKView).
    [[nodiscard]] const PipelinePointer& straightColourPipelineState() const { return straightColourPipelineState_; }
    // The plain coloured-vertex and the text pipeline for a target of `sampleCount` samples: the multisampled
    // ones above for 4, single-sample ones otherwise (text smooths its outline itself; plain triangles stay
    // unsmoothed there).
    [[nodiscard]] const PipelinePointer& plainPipelineState(int sampleCount) const;
    [[nodiscard]] const PipelinePointer& textPipelineState(int sampleCount) const;
    [[nodiscard]] const std::shared_ptr<platform::gpu::SamplerState>& textSamplerState() const
    {
        return textSamplerState_;
    }
    // Textured quads sample their picture bilinearly, or nearest where its texels fall on the target's pixels
    // one to one, which gives the same colours for a fraction of the work.
    [[nodiscard]] const std::shared_ptr<platform::gpu::SamplerState>& textureSamplerState(bool pixelAligned) const
    {
        return pixelAligned ? nearestSamplerState_ : linearSamplerState_;
    }
    [[nodiscard]] const std::shared_ptr<platform::gpu::ComputePipelineState>& applyMaskPipelineState() const
    {
        return applyMaskPipelineState_;
    }
    [[nodiscard]] const std::shared_ptr<platform::gpu::ComputePipelineState>& combineMasksPipelineState() const
    {
        return combineMasksPipelineState_;
    }

    // Index multisampled·8 + chroma·4 + mask·2 + segmentation of the sixteen textured-quad pipelines; a replacing
    // variant is the single-sample pipeline of the same inputs with blending off.
    [[nodiscard]] const PipelinePointer& texturePipelineState(const TexturedQuadVariant& variant) const;

    [[nodiscard]] const std::shared_ptr<MetalQuadBuffers>& defaultQuadBuffers() const { return defaultQuadBuffers_; }
    [[nodiscard]] const std::shared_ptr<platform::gpu::Buffer>& identityUniformsBuffer() const
    {
        return identityUniformsBuffer_;
    }
    [[nodiscard]] const std::shared_ptr<platform::gpu::Buffer>& rectangleFillIndexBuffer() const
    {
        return rectangleFillIndexBuffer_;
    }

    // Pools of 64, 32, 96 and 48 bytes, each made with 256 buffers on first use.
    const std::shared_ptr<RecyclableBufferCache>& vertexUniformsBufferCache();
    const std::shared_ptr<RecyclableBufferCache>& fragmentUniformsBufferCache();
    const std::shared_ptr<RecyclableBufferCache>& textUniformsBufferCache();
    const std::shared_ptr<RecyclableBufferCache>& textFillVertexBufferCache();
    // Drops the vertex- and fragment-uniform pools; the text pools stay.
    void purgeUniformsBufferCaches();

private:
    MetalGlobals() = default;
    const std::shared_ptr<RecyclableBufferCache>& pool(
        std::shared_ptr<RecyclableBufferCache>& field, std::int64_t bufferLength);

    std::shared_ptr<platform::gpu::Device> device_;
    std::shared_ptr<platform::gpu::CommandQueue> commandQueue_;
    std::array<PipelinePointer, 16> texturePipelineStates_;
    std::array<PipelinePointer, 8> replacingTexturePipelineStates_;
    PipelinePointer texturePipelineState8_;
    PipelinePointer msPipelineState_;
    PipelinePointer plainPipelineState_;
    PipelinePointer straightColourPipelineState_;
    PipelinePointer textPipelineState_;
    PipelinePointer singleSampleTextPipelineState_;
    std::shared_ptr<platform::gpu::SamplerState> textSamplerState_;
    std::shared_ptr<platform::gpu::SamplerState> linearSamplerState_;
    std::shared_ptr<platform::gpu::SamplerState> nearestSamplerState_;
    std::shared_ptr<platform::gpu::ComputePipelineState> applyMaskPipelineState_;
    std::shared_ptr<platform::gpu::ComputePipelineState> combineMasksPipelineState_;
    std::shared_ptr<MetalQuadBuffers> defaultQuadBuffers_;
    std::shared_ptr<platform::gpu::Buffer> identityUniformsBuffer_;
    std::shared_ptr<platform::gpu::Buffer> rectangleFillIndexBuffer_;
    std::shared_ptr<RecyclableBufferCache> vertexUniformsBufferCache_;
    std::shared_ptr<RecyclableBufferCache> fragmentUniformsBufferCache_;
    std::shared_ptr<RecyclableBufferCache> textUniformsBufferCache_;
    std::shared_ptr<RecyclableBufferCache> textFillVertexBufferCache_;

    friend class MetalGlobalsBuilder;
};

} // namespace metal_globals
