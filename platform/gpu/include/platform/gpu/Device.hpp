#pragma once

#include "platform/gpu/PixelFormat.hpp"

#include <QOpenGLContext>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QOffscreenSurface;
class QOpenGLFunctions_4_3_Core;
class QTimer;

namespace platform::gpu {

class Buffer;
class CommandBuffer;
class CommandQueue;
class ComputePipelineState;
class RenderPipelineState;
class SamplerState;
class Texture;
struct RenderPipelineDescriptor;
struct SamplerDescriptor;
struct ShaderFunction;
struct TextureDescriptor;

// The one GPU of the process: an offscreen context of the shared context family. Everything made here is usable
// in every context of the family (views included). All calls belong to the GUI thread.
class Device : public std::enable_shared_from_this<Device> {
public:
    // The process-wide device, made on first use; throws GpuError(noContext) when no OpenGL 4.3 core context
    // can be had or prepareApplication() was not called before the application object was made.
    static std::shared_ptr<Device> systemDefault();

    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // False once the application is being torn down; GL objects released after that are not deleted by hand.
    [[nodiscard]] bool isAlive() const { return context_ != nullptr; }

    // Makes a context of the family current for its lifetime (the one already current if it belongs to the
    // family) and restores the previous context afterwards.
    class ContextScope {
    public:
        explicit ContextScope(const Device& device);
        ~ContextScope();
        ContextScope(const ContextScope&) = delete;
        ContextScope& operator=(const ContextScope&) = delete;
        [[nodiscard]] QOpenGLFunctions_4_3_Core& gl() const { return *gl_; }

    private:
        QOpenGLContext* previousContext_ = nullptr;
        QSurface* previousSurface_ = nullptr;
        bool switched_ = false;
        QOpenGLFunctions_4_3_Core* gl_ = nullptr;
    };

    std::shared_ptr<CommandQueue> makeCommandQueue();
    std::shared_ptr<Buffer> makeBuffer(std::size_t length);
    std::shared_ptr<Buffer> makeBuffer(const void* bytes, std::size_t length);
    std::shared_ptr<Texture> makeTexture(const TextureDescriptor& descriptor);
    std::shared_ptr<SamplerState> makeSamplerState(const SamplerDescriptor& descriptor);
    // Both throw GpuError with the compiler's or linker's log when a program cannot be built.
    std::shared_ptr<RenderPipelineState> makeRenderPipelineState(const RenderPipelineDescriptor& descriptor);
    std::shared_ptr<ComputePipelineState> makeComputePipelineState(const ShaderFunction& function);

    [[nodiscard]] int maxComputeWorkGroupInvocations() const { return maxComputeWorkGroupInvocations_; }
    [[nodiscard]] QOpenGLContext* context() const { return context_.get(); }

    // Runs GL clean-up of an object now (GUI thread) or on the GUI thread later; does nothing once torn down.
    void release(std::function<void(QOpenGLFunctions_4_3_Core&)> deleter) const;

    // Fences of committed command buffers are polled on the GUI thread's event loop.
    void trackCompletion(std::shared_ptr<CommandBuffer> commandBuffer);
    // Completes every tracked command buffer whose fence has signalled; true when none is left.
    bool pollCompletions();

    // The vertex array object of the current context (vertex array objects are not shared between contexts).
    GLuint vertexArrayForCurrentContext();

private:
    Device();
    void tearDown();
    static void tearDownSharedDevice();

    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QTimer> completionTimer_;
    std::vector<std::shared_ptr<CommandBuffer>> pending_;
    std::vector<std::pair<QOpenGLContext*, GLuint>> vertexArrays_;
    int maxComputeWorkGroupInvocations_ = 0;
};

// True on the thread of the application object (the GUI thread).
bool isGuiThread();

} // namespace platform::gpu
