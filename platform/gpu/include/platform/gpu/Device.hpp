#pragma once

#include "platform/gpu/PixelFormat.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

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
struct FamilyContext;

// The one GPU of the process: an offscreen context of the shared context family. Everything made here is usable
// in every context of the family (views included). The device is made on the GUI thread; its objects are made
// and used on the GUI thread, or on a thread that holds a context of the family (see RenderThread).
class Device : public std::enable_shared_from_this<Device> {
public:
    // The process-wide device, made on first use; throws GpuException(noContext) when no OpenGL 4.3 core context
    // can be had or prepareApplication() was not called before the application object was made.
    static std::shared_ptr<Device> systemDefault();

    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // False once the application is being torn down; GL objects released after that are not deleted by hand.
    [[nodiscard]] bool isAlive() const { return family_ != nullptr; }

    // Makes a context of the family current for its lifetime (see the layer's private GL access).
    class ContextScope;

    std::shared_ptr<CommandQueue> makeCommandQueue();
    std::shared_ptr<Buffer> makeBuffer(std::size_t length);
    std::shared_ptr<Buffer> makeBuffer(const void* bytes, std::size_t length);
    std::shared_ptr<Texture> makeTexture(const TextureDescriptor& descriptor);
    std::shared_ptr<SamplerState> makeSamplerState(const SamplerDescriptor& descriptor);
    // Both throw GpuException with the compiler's or linker's log when a program cannot be built.
    std::shared_ptr<RenderPipelineState> makeRenderPipelineState(const RenderPipelineDescriptor& descriptor);
    std::shared_ptr<ComputePipelineState> makeComputePipelineState(const ShaderFunction& function);

    [[nodiscard]] int maxComputeWorkGroupInvocations() const { return maxComputeWorkGroupInvocations_; }
    // The largest width and height of a texture (at least 16384 on every OpenGL 4.3 device).
    [[nodiscard]] int maxTextureSize() const { return maxTextureSize_; }
    // True while command buffers committed on the GUI thread wait for their completion.
    [[nodiscard]] bool hasPendingCompletions() const;

private:
    friend struct GlAccess;
    class CompletionWaiter;
    Device();
    void tearDown();
    static void tearDownSharedDevice();

    // The device's own context of the family; gone once torn down.
    std::unique_ptr<FamilyContext> family_;
    std::unique_ptr<CompletionWaiter> completionWaiter_;
    // Held by every context scope that is not only waiting (see the layer's private GL access).
    mutable std::recursive_mutex glCallsMutex_;
    mutable std::mutex vertexArraysMutex_;
    // Vertex array objects by context (an opaque key: contexts do not share them).
    std::vector<std::pair<const void*, std::uint32_t>> vertexArrays_;
    int maxComputeWorkGroupInvocations_ = 0;
    int maxTextureSize_ = 0;
};

// True on the thread of the application object (the GUI thread).
bool isGuiThread();

} // namespace platform::gpu
