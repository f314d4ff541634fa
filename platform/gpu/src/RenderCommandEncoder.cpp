#include "platform/gpu/RenderCommandEncoder.hpp"

#include "GlAccess.hpp"

#include "platform/gpu/Buffer.hpp"
#include "platform/gpu/GpuError.hpp"
#include "platform/gpu/RenderPipelineState.hpp"
#include "platform/gpu/SamplerState.hpp"
#include "platform/gpu/Texture.hpp"

#include <QOpenGLFunctions_4_3_Core>

#include <algorithm>

namespace platform::gpu {
namespace {

GLenum glBlendFactor(BlendFactor factor)
{
    switch (factor) {
    case BlendFactor::zero:
        return GL_ZERO;
    case BlendFactor::one:
        return GL_ONE;
    case BlendFactor::sourceAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::oneMinusSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::sourceColor:
        return GL_SRC_COLOR;
    case BlendFactor::oneMinusSourceColor:
        return GL_ONE_MINUS_SRC_COLOR;
    }
    return GL_ONE;
}

GLenum glPrimitive(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::triangleStrip:
        return GL_TRIANGLE_STRIP;
    case PrimitiveType::line:
        return GL_LINES;
    case PrimitiveType::lineStrip:
        return GL_LINE_STRIP;
    case PrimitiveType::point:
        return GL_POINTS;
    case PrimitiveType::triangle:
        break;
    }
    return GL_TRIANGLES;
}

GLuint attachTexture(QOpenGLFunctions_4_3_Core& gl, GLenum binding, const Texture& texture)
{
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(binding, framebuffer);
    gl.glFramebufferTexture2D(binding, GL_COLOR_ATTACHMENT0, GlAccess::target(texture), GlAccess::name(texture), 0);
    return framebuffer;
}

} // namespace

std::unique_ptr<RenderCommandEncoder> RenderCommandEncoder::create(
    std::shared_ptr<Device> device, const RenderPassDescriptor& descriptor)
{
    const ColorAttachment& attachment = descriptor.colorAttachment;
    if (!attachment.texture) {
        if (!attachment.window || attachment.window->width <= 0 || attachment.window->height <= 0
            || attachment.storeAction == StoreAction::multisampleResolve) {
            return nullptr;
        }
        auto scope = std::make_unique<Device::ContextScope>(*device);
        scope->gl().glBindFramebuffer(GL_DRAW_FRAMEBUFFER, attachment.window->framebuffer);
        return std::unique_ptr<RenderCommandEncoder>(
            new RenderCommandEncoder(std::move(device), descriptor, attachment.window->framebuffer, std::move(scope)));
    }
    const int width = attachment.texture->width();
    const int height = attachment.texture->height();
    if (attachment.storeAction == StoreAction::multisampleResolve) {
        const bool matchingTexture = attachment.resolveTexture && attachment.resolveTexture->width() == width
            && attachment.resolveTexture->height() == height;
        const bool matchingWindow = attachment.resolveWindow && attachment.resolveWindow->width == width
            && attachment.resolveWindow->height == height;
        if (!matchingTexture && !matchingWindow) {
            return nullptr;
        }
    }
    auto scope = std::make_unique<Device::ContextScope>(*device);
    auto& gl = scope->gl();
    const GLuint framebuffer = attachTexture(gl, GL_DRAW_FRAMEBUFFER, *attachment.texture);
    if (gl.glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        gl.glDeleteFramebuffers(1, &framebuffer);
        return nullptr;
    }
    return std::unique_ptr<RenderCommandEncoder>(
        new RenderCommandEncoder(std::move(device), descriptor, framebuffer, std::move(scope)));
}

RenderCommandEncoder::RenderCommandEncoder(std::shared_ptr<Device> device, RenderPassDescriptor descriptor,
    GLuint framebuffer, std::unique_ptr<Device::ContextScope> scope)
    : device_(std::move(device))
    , scope_(std::move(scope))
    , descriptor_(std::move(descriptor))
    , framebuffer_(framebuffer)
    , ownsFramebuffer_(descriptor_.colorAttachment.texture != nullptr)
    , targetsWindow_(descriptor_.colorAttachment.resolveWindow || !descriptor_.colorAttachment.texture)
    , width_(
          ownsFramebuffer_ ? descriptor_.colorAttachment.texture->width() : descriptor_.colorAttachment.window->width)
    , height_(
          ownsFramebuffer_ ? descriptor_.colorAttachment.texture->height() : descriptor_.colorAttachment.window->height)
    , sampleCount_(ownsFramebuffer_ ? descriptor_.colorAttachment.texture->sampleCount() : 1)
    // A window keeps its rows bottom-up; textures keep row 0 at the top, so the vertex stage flips y for them.
    , targetYScale_(targetsWindow_ ? 1.0f : -1.0f)
{
    auto& gl = scope_->gl();
    scissor_ = { 0, 0, width_, height_ };
    gl.glViewport(0, 0, width_, height_);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_STENCIL_TEST);
    gl.glDisable(GL_CULL_FACE);
    gl.glEnable(GL_MULTISAMPLE);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glBindVertexArray(GlAccess::vertexArrayForCurrentContext(*device_));
    // Textures sample with their own filtering unless the pass sets a sampler for their unit.
    for (int unit = 0; unit < maxBindings; ++unit) {
        gl.glBindSampler(static_cast<GLuint>(unit), 0);
    }
    clearPending_ = descriptor_.colorAttachment.loadAction == LoadAction::clear;
}

void RenderCommandEncoder::clearIfPending()
{
    if (!clearPending_) {
        return;
    }
    clearPending_ = false;
    auto& gl = scope_->gl();
    const ClearColor& clear = descriptor_.colorAttachment.clearColor;
    const GLfloat colour[4] = { static_cast<GLfloat>(clear.red), static_cast<GLfloat>(clear.green),
        static_cast<GLfloat>(clear.blue), static_cast<GLfloat>(clear.alpha) };
    // The clear covers the whole target, whatever scissor is in force.
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glClearBufferfv(GL_COLOR, 0, colour);
    if (scissorEnabled_) {
        gl.glEnable(GL_SCISSOR_TEST);
    }
}

void RenderCommandEncoder::skipClearForOpaqueCover()
{
    if (!drawn_) {
        clearPending_ = false;
    }
}

RenderCommandEncoder::~RenderCommandEncoder()
{
    endEncoding();
}

bool RenderCommandEncoder::isTransparentAndUntouched() const
{
    const ColorAttachment& attachment = descriptor_.colorAttachment;
    const ClearColor& clear = attachment.clearColor;
    // Under a blend override a draw does not give what replacing the pixels would.
    return !drawn_ && !blendOverride_ && attachment.loadAction == LoadAction::clear && clear.red == 0
        && clear.green == 0 && clear.blue == 0 && clear.alpha == 0;
}

void RenderCommandEncoder::overrideBlending(std::optional<BlendFactors> factors)
{
    blendOverride_ = factors;
}

void RenderCommandEncoder::setRenderPipelineState(const RenderPipelineState& pipeline)
{
    auto& gl = scope_->gl();
    const RenderPipelineDescriptor& d = pipeline.descriptor();
    if (d.sampleCount != sampleCount_) {
        throw GpuException(GpuError::invalidArgument, "pipeline sample count differs from the render target's");
    }
    pipeline_ = &pipeline;
    gl.glUseProgram(GlAccess::program(pipeline));
    gl.glUniform1f(targetYScaleLocation, targetYScale_);
    if (pipeline.readsAnalyticEdgeTargetSize()) {
        const bool singleSample = sampleCount_ == 1;
        gl.glUniform2f(analyticEdgeTargetSizeLocation, singleSample ? static_cast<GLfloat>(width_) : 0.0f,
            singleSample ? static_cast<GLfloat>(height_) : 0.0f);
    }
    if (blendOverride_) {
        gl.glEnable(GL_BLEND);
        gl.glBlendEquation(GL_FUNC_ADD);
        gl.glBlendFunc(glBlendFactor(blendOverride_->source), glBlendFactor(blendOverride_->destination));
    } else if (d.blendingEnabled) {
        gl.glEnable(GL_BLEND);
        gl.glBlendEquation(GL_FUNC_ADD);
        gl.glBlendFunc(glBlendFactor(d.sourceFactor), glBlendFactor(d.destinationFactor));
    } else {
        gl.glDisable(GL_BLEND);
    }
    for (int location = 0; location < maxBindings; ++location) {
        gl.glDisableVertexAttribArray(static_cast<GLuint>(location));
    }
    for (const VertexAttribute& attribute : d.vertexAttributes) {
        const auto location = static_cast<GLuint>(attribute.location);
        gl.glEnableVertexAttribArray(location);
        switch (attribute.format) {
        case VertexFormat::float2:
            gl.glVertexAttribFormat(location, 2, GL_FLOAT, GL_FALSE, static_cast<GLuint>(attribute.offset));
            break;
        case VertexFormat::float4:
            gl.glVertexAttribFormat(location, 4, GL_FLOAT, GL_FALSE, static_cast<GLuint>(attribute.offset));
            break;
        case VertexFormat::uint1:
            gl.glVertexAttribIFormat(location, 1, GL_UNSIGNED_INT, static_cast<GLuint>(attribute.offset));
            break;
        }
        gl.glVertexAttribBinding(location, static_cast<GLuint>(attribute.bufferIndex));
    }
}

void RenderCommandEncoder::setVertexBuffer(const Buffer& buffer, std::size_t offset, int index)
{
    if (index < 0 || index >= maxBindings || offset > buffer.length()) {
        throw GpuException(GpuError::invalidArgument, "vertex buffer index or offset out of range");
    }
    vertexBindings_[static_cast<std::size_t>(index)] = { GlAccess::name(buffer), offset, buffer.length() - offset };
}

void RenderCommandEncoder::setFragmentBuffer(const Buffer& buffer, std::size_t offset, int index)
{
    if (index < 0 || index >= maxBindings || offset > buffer.length()) {
        throw GpuException(GpuError::invalidArgument, "fragment buffer index or offset out of range");
    }
    fragmentBindings_[static_cast<std::size_t>(index)] = { GlAccess::name(buffer), offset, buffer.length() - offset };
}

void RenderCommandEncoder::setFragmentTexture(const Texture* texture, int index)
{
    auto& gl = scope_->gl();
    gl.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(index));
    gl.glBindTexture(GL_TEXTURE_2D, texture != nullptr ? GlAccess::name(*texture) : 0);
    gl.glActiveTexture(GL_TEXTURE0);
}

void RenderCommandEncoder::setFragmentSamplerState(const SamplerState& sampler, int index)
{
    scope_->gl().glBindSampler(static_cast<GLuint>(index), GlAccess::name(sampler));
}

void RenderCommandEncoder::setScissorRect(const ScissorRect& rect)
{
    auto& gl = scope_->gl();
    const int x = std::clamp(rect.x, 0, width_);
    const int y = std::clamp(rect.y, 0, height_);
    const int width = std::clamp(rect.width, 0, width_ - x);
    const int height = std::clamp(rect.height, 0, height_ - y);
    scissor_ = { x, y, width, height };
    // Rows of a window count from the bottom, rows of a texture target from the top.
    const int glY = targetsWindow_ ? height_ - y - height : y;
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glScissor(x, glY, width, height);
    scissorEnabled_ = true;
}

void RenderCommandEncoder::applyBindings()
{
    auto& gl = scope_->gl();
    if (pipeline_ == nullptr) {
        throw GpuException(GpuError::invalidArgument, "draw without a render pipeline state");
    }
    for (int index = 0; index < maxBindings; ++index) {
        const Binding& vertex = vertexBindings_[static_cast<std::size_t>(index)];
        if (vertex.buffer != 0) {
            if (pipeline_->usesVertexBufferForAttributes(index)) {
                const auto& layouts = pipeline_->descriptor().vertexBufferLayouts;
                const auto layout = std::find_if(layouts.begin(), layouts.end(),
                    [&](const VertexBufferLayout& l) { return l.bufferIndex == index; });
                gl.glBindVertexBuffer(static_cast<GLuint>(index), vertex.buffer, static_cast<GLintptr>(vertex.offset),
                    static_cast<GLsizei>(layout->stride));
                if (pipeline_->descriptor().vertexBuffersReadAsStorage) {
                    gl.glBindBufferRange(GL_SHADER_STORAGE_BUFFER, static_cast<GLuint>(index), vertex.buffer,
                        static_cast<GLintptr>(vertex.offset), static_cast<GLsizeiptr>(vertex.length));
                }
            } else {
                gl.glBindBufferRange(GL_UNIFORM_BUFFER, static_cast<GLuint>(index), vertex.buffer,
                    static_cast<GLintptr>(vertex.offset), static_cast<GLsizeiptr>(vertex.length));
            }
        }
        const Binding& fragment = fragmentBindings_[static_cast<std::size_t>(index)];
        if (fragment.buffer != 0) {
            gl.glBindBufferRange(GL_UNIFORM_BUFFER, static_cast<GLuint>(fragmentUniformBlockBase + index),
                fragment.buffer, static_cast<GLintptr>(fragment.offset), static_cast<GLsizeiptr>(fragment.length));
        }
    }
}

void RenderCommandEncoder::draw(const std::function<void()>& call)
{
    if (ended_) {
        throw GpuException(GpuError::invalidArgument, "draw after the end of the render pass");
    }
    clearIfPending();
    applyBindings();
    call();
    drawn_ = true;
}

void RenderCommandEncoder::drawPrimitives(PrimitiveType type, int vertexStart, int vertexCount)
{
    draw([&] { scope_->gl().glDrawArrays(glPrimitive(type), vertexStart, vertexCount); });
}

void RenderCommandEncoder::drawIndexedPrimitives(
    PrimitiveType type, int indexCount, IndexType indexType, const Buffer& indexBuffer, std::size_t indexBufferOffset)
{
    draw([&] {
        auto& gl = scope_->gl();
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GlAccess::name(indexBuffer));
        gl.glDrawElements(glPrimitive(type), indexCount,
            indexType == IndexType::uint16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(indexBufferOffset));
    });
}

void RenderCommandEncoder::endEncoding()
{
    if (ended_) {
        return;
    }
    clearIfPending();
    ended_ = true;
    auto& gl = scope_->gl();
    const ColorAttachment& attachment = descriptor_.colorAttachment;
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glUseProgram(0);
    gl.glBindVertexArray(0);
    if (attachment.storeAction == StoreAction::multisampleResolve) {
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        GLuint resolveFramebuffer = 0;
        if (attachment.resolveWindow) {
            gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, attachment.resolveWindow->framebuffer);
        } else {
            resolveFramebuffer = attachTexture(gl, GL_DRAW_FRAMEBUFFER, *attachment.resolveTexture);
        }
        gl.glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (resolveFramebuffer != 0) {
            gl.glDeleteFramebuffers(1, &resolveFramebuffer);
        }
    }
    if (attachment.storeAction != StoreAction::store && ownsFramebuffer_) {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        const GLenum colour = GL_COLOR_ATTACHMENT0;
        gl.glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &colour);
    }
    if (attachment.resolveWindow) {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, attachment.resolveWindow->framebuffer);
    } else if (attachment.window && !ownsFramebuffer_) {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, attachment.window->framebuffer);
    } else {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (ownsFramebuffer_) {
        gl.glDeleteFramebuffers(1, &framebuffer_);
    }
    scope_.reset();
}

} // namespace platform::gpu
