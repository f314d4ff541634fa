#pragma once

// The layer's private view of its objects: GL names, contexts and functions stay behind the public headers, and
// only the layer's own sources (and its tests) include this file.
#include "platform/gpu/Buffer.hpp"
#include "platform/gpu/CommandBuffer.hpp"
#include "platform/gpu/ComputePipelineState.hpp"
#include "platform/gpu/Device.hpp"
#include "platform/gpu/PixelFormat.hpp"
#include "platform/gpu/RenderPipelineState.hpp"
#include "platform/gpu/SamplerState.hpp"
#include "platform/gpu/Texture.hpp"

#include <QOpenGLContext>

#include <functional>
#include <memory>
#include <mutex>

class QOffscreenSurface;
class QOpenGLFunctions_4_3_Core;
class QSurface;

namespace platform::gpu {

using GlFunctions = QOpenGLFunctions_4_3_Core;

static_assert(sizeof(GLuint) == sizeof(std::uint32_t), "GL names are kept as 32-bit integers");

// Makes a context of the family current for its lifetime and restores the previous one afterwards. A thread that
// already has a context of the family current (the GUI thread inside a view's paint, the render thread) keeps
// it; otherwise only the GUI thread may switch to the device's own context.
//
// While a scope lasts, the family's other threads make no GL calls through the layer: Mesa's software driver
// crashes when one context uploads into a texture while another draws (the GUI thread builds the next frame of an
// export while the render thread draws the previous ones). Waiting on a fence and reading back a buffer's own
// bytes touch nothing another thread changes, and may take a whole frame: they shut nobody out.
class Device::ContextScope {
public:
    enum class Access { exclusive, concurrent };

    explicit ContextScope(const Device& device, Access access = Access::exclusive);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
    [[nodiscard]] GlFunctions& gl() const { return *gl_; }

private:
    std::unique_lock<std::recursive_mutex> exclusive_;
    QOpenGLContext* previousContext_ = nullptr;
    QSurface* previousSurface_ = nullptr;
    bool switched_ = false;
    GlFunctions* gl_ = nullptr;
};

struct CommandBuffer::Fence {
    GLsync sync = nullptr;
};

// The GL functions of a context of the family.
GlFunctions* glFunctionsOf(QOpenGLContext* context);

// A context of the family with an offscreen surface to make it current on. Made on the GUI thread; a thread that
// will own it gets the context moved to it.
struct FamilyContext {
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
};
// Throws GpuException(noContext), naming `purpose`, when the context cannot be made.
FamilyContext makeFamilyContext(QOpenGLContext* shareContext, const char* purpose);

struct GlAccess {
    static GLuint name(const Buffer& buffer) { return buffer.name_; }
    static GLuint name(const Texture& texture) { return texture.name_; }
    static GLenum target(const Texture& texture);
    static const std::shared_ptr<Device>& device(const Texture& texture) { return texture.device_; }
    static GLuint name(const SamplerState& sampler) { return sampler.name_; }
    static GLuint program(const RenderPipelineState& pipeline) { return pipeline.program_; }
    static GLuint program(const ComputePipelineState& pipeline) { return pipeline.program_; }

    static QOpenGLContext* context(const Device& device)
    {
        return device.family_ ? device.family_->context.get() : nullptr;
    }
    // Runs GL clean-up of an object now (on the GUI thread) or on the GUI thread later; nothing once torn down.
    static void release(const Device& device, std::function<void(GlFunctions&)> deleter);
    // The vertex array object of the current context (vertex array objects are not shared between contexts).
    static GLuint vertexArrayForCurrentContext(Device& device);
    // Waits for the command buffer's fence off the GUI thread and completes it on the GUI thread.
    static void trackCompletion(Device& device, std::shared_ptr<CommandBuffer> commandBuffer);
    static GLsync fence(const CommandBuffer& commandBuffer)
    {
        return commandBuffer.fence_ ? commandBuffer.fence_->sync : nullptr;
    }
    static void complete(CommandBuffer& commandBuffer) { commandBuffer.complete(); }
};

GLenum glInternalFormat(PixelFormat format);
GLenum glTransferFormat(PixelFormat format);

} // namespace platform::gpu
