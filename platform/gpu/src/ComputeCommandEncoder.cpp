#include "platform/gpu/ComputeCommandEncoder.hpp"

#include "GlAccess.hpp"

#include "platform/gpu/Buffer.hpp"
#include "platform/gpu/ComputePipelineState.hpp"
#include "platform/gpu/GpuError.hpp"
#include "platform/gpu/Texture.hpp"

#include <QOpenGLFunctions_4_3_Core>

namespace platform::gpu {

ComputeCommandEncoder::ComputeCommandEncoder(std::shared_ptr<Device> device)
    : device_(std::move(device))
    , scope_(std::make_unique<Device::ContextScope>(*device_))
{
}

ComputeCommandEncoder::~ComputeCommandEncoder()
{
    endEncoding();
}

void ComputeCommandEncoder::setComputePipelineState(const ComputePipelineState& pipeline)
{
    scope_->gl().glUseProgram(GlAccess::program(pipeline));
    kernelGroupSize_ = pipeline.threadsPerThreadgroup();
    hasPipeline_ = true;
}

void ComputeCommandEncoder::setTexture(const Texture& texture, int index)
{
    if (texture.textureType() != TextureType::type2D) {
        throw GpuException(GpuError::invalidArgument, "kernels take single-sample 2-D textures");
    }
    scope_->gl().glBindImageTexture(static_cast<GLuint>(index), GlAccess::name(texture), 0, GL_FALSE, 0, GL_READ_WRITE,
        glInternalFormat(texture.pixelFormat()));
}

void ComputeCommandEncoder::setBuffer(const Buffer& buffer, std::size_t offset, int index)
{
    if (offset > buffer.length()) {
        throw GpuException(GpuError::invalidArgument, "kernel buffer offset past the end");
    }
    scope_->gl().glBindBufferRange(GL_UNIFORM_BUFFER, static_cast<GLuint>(index), GlAccess::name(buffer),
        static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(buffer.length() - offset));
}

void ComputeCommandEncoder::dispatchThreadgroups(GridSize threadgroups, GridSize threadsPerThreadgroup)
{
    if (ended_ || !hasPipeline_) {
        throw GpuException(GpuError::invalidArgument, "dispatch without a kernel or after the end of encoding");
    }
    const auto covers = [](int cell, int group) { return cell > 0 && group > 0 && cell % group == 0; };
    if (!covers(threadsPerThreadgroup.width, kernelGroupSize_[0])
        || !covers(threadsPerThreadgroup.height, kernelGroupSize_[1])
        || !covers(threadsPerThreadgroup.depth, kernelGroupSize_[2])) {
        throw GpuException(GpuError::invalidArgument, "threadgroup cell is not a multiple of the kernel's group");
    }
    scope_->gl().glDispatchCompute(static_cast<GLuint>(threadgroups.width), static_cast<GLuint>(threadgroups.height),
        static_cast<GLuint>(threadgroups.depth));
}

void ComputeCommandEncoder::endEncoding()
{
    if (ended_) {
        return;
    }
    ended_ = true;
    scope_->gl().glMemoryBarrier(GL_ALL_BARRIER_BITS);
    scope_->gl().glUseProgram(0);
    scope_.reset();
}

} // namespace platform::gpu
