#include "MetalGlobals/OffscreenFrameQueue.hpp"

#include "MetalGlobals/MetalGlobals.hpp"
#include "MetalGlobals/OffscreenRenderer.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/async/Queue.hpp>
#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/CommandQueue.hpp>
#include <platform/gpu/GpuError.hpp>
#include <platform/gpu/ReadbackBuffer.hpp>
#include <platform/gpu/RenderCommandEncoder.hpp>
#include <platform/gpu/RenderThread.hpp>
#include <platform/gpu/Texture.hpp>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace metal_globals {

using namespace platform::gpu;

namespace {

// Renderers hold buffers of the GUI thread's pools, which only that thread may touch, so the queue's reference
// to one is always let go of there, whichever way its frame ends.
class GuiThreadRenderer {
public:
    explicit GuiThreadRenderer(std::shared_ptr<MetalRenderer> renderer)
        : renderer_(std::move(renderer))
    {
    }
    ~GuiThreadRenderer()
    {
        if (renderer_ && !platform::async::MainQueue::isCurrent()) {
            platform::async::MainQueue::async([renderer = std::move(renderer_)] { (void)renderer; });
        }
    }
    GuiThreadRenderer(GuiThreadRenderer&&) noexcept = default;
    GuiThreadRenderer& operator=(GuiThreadRenderer&&) = delete;
    GuiThreadRenderer(const GuiThreadRenderer&) = delete;
    GuiThreadRenderer& operator=(const GuiThreadRenderer&) = delete;

    const MetalRenderer* operator->() const { return renderer_.get(); }

private:
    std::shared_ptr<MetalRenderer> renderer_;
};

} // namespace

struct OffscreenFrameQueue::State : std::enable_shared_from_this<State> {
    // A frame drawn and being read back, in submission order.
    struct Pending {
        std::uint64_t number = 0;
        std::size_t slot = 0;
        std::shared_ptr<CommandBuffer> commandBuffer; // null: the frame could not be drawn
        GuiThreadRenderer renderer;
        Completion completion;
        std::shared_ptr<platform::async::Queue> queue;
    };

    int width = 0;
    int height = 0;
    int framesInFlight = 0;
    ClearColor clear;
    std::shared_ptr<Device> device;
    std::shared_ptr<CommandQueue> commandQueue;

    // Shared between the GUI thread, the render thread and the completion queues.
    std::mutex mutex;
    std::condition_variable changed;
    int inFlight = 0;
    // Ring slots whose bytes a completion may still be reading (frames may come back out of order when their
    // completions run on different queues).
    std::vector<bool> slotLent;
    std::uint64_t nextNumber = 0;
    // Counts completions posted to queues, so that a GUI thread waiting for a slot drains the main queue.
    std::uint64_t posted = 0;
    // Fulfilled on the main queue once no frame is in flight.
    std::vector<platform::async::Resolver<void>> idleWaiters;

    // The render thread's own: the target, the ring and the frames being read back.
    std::shared_ptr<Texture> target;
    std::vector<std::shared_ptr<ReadbackBuffer>> ring;
    std::deque<Pending> pending;
    std::unique_ptr<RenderThread> renderThread;
    // The same thread for its own work, which may still run while the owner lets go of `renderThread`.
    RenderThread* ownThread = nullptr;

    [[nodiscard]] int bytesPerRow() const { return width * 4; }

    void handBack(std::size_t slot)
    {
        std::vector<platform::async::Resolver<void>> idle;
        {
            const std::lock_guard lock(mutex);
            --inFlight;
            slotLent[slot] = false;
            if (inFlight == 0) {
                idle.swap(idleWaiters);
            }
        }
        changed.notify_all();
        for (auto& waiter : idle) {
            platform::async::MainQueue::async([waiter] { waiter.fulfill(); });
        }
    }

    // Waits until `done` holds, running main-queue work meanwhile when on the GUI thread.
    void waitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done)
    {
        while (!done()) {
            const std::uint64_t seen = posted;
            if (platform::async::MainQueue::isCurrent()) {
                lock.unlock();
                platform::async::MainQueue::drain();
                lock.lock();
                if (done()) {
                    return;
                }
            }
            changed.wait(lock, [&] { return done() || posted != seen; });
        }
    }

    // On the render thread.
    void draw(std::uint64_t number, std::shared_ptr<MetalRenderer> renderer, Completion completion,
        std::shared_ptr<platform::async::Queue> queue)
    {
        const std::size_t slot = static_cast<std::size_t>(number % static_cast<std::uint64_t>(framesInFlight));
        {
            // The slot's last frame must be handed back before its bytes go.
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !slotLent[slot]; });
            slotLent[slot] = true;
        }
        ring[slot]->unmap();
        // The frame holds the only reference from here on: a copy left on this thread could be the last.
        Pending frame { number, slot, nullptr, GuiThreadRenderer(std::move(renderer)), std::move(completion),
            std::move(queue) };
        try {
            auto commandBuffer = commandQueue->makeCommandBuffer();
            if (frame.renderer->computeBlock()) {
                frame.renderer->computeBlock()(*commandBuffer);
            }
            RenderPassDescriptor pass;
            pass.colorAttachment.texture = target;
            pass.colorAttachment.loadAction = LoadAction::clear;
            pass.colorAttachment.clearColor = clear;
            if (auto encoder = commandBuffer->makeRenderCommandEncoder(pass)) {
                frame.renderer->renderBlock()(*encoder);
                encoder->endEncoding();
                ring[slot]->copyFrom(*target, bytesPerRow());
                commandBuffer->commit();
                frame.commandBuffer = std::move(commandBuffer);
            }
        } catch (const GpuException&) {
            frame.commandBuffer.reset();
        }
        pending.push_back(std::move(frame));
        // Keep frames in flight while more wait to be drawn; hand everything on when none does.
        while (!pending.empty()
            && (pending.size() >= static_cast<std::size_t>(framesInFlight) || !ownThread->hasWaitingWork())) {
            finishOldest();
        }
    }

    // On the render thread: waits for the oldest frame's fence and hands it on.
    void finishOldest()
    {
        Pending frame = std::move(pending.front());
        pending.pop_front();
        std::optional<Frame> result;
        if (frame.commandBuffer) {
            frame.commandBuffer->waitUntilCompleted();
            if (const std::byte* bytes = ring[frame.slot]->map()) {
                result = Frame { frame.number, width, height, bytesPerRow(), bytes };
            }
        }
        if (!frame.queue) {
            frame.completion(result);
            ring[frame.slot]->unmap();
            handBack(frame.slot);
            return;
        }
        frame.queue->async(
            [self = shared_from_this(), completion = std::move(frame.completion), result, slot = frame.slot] {
                completion(result);
                self->handBack(slot);
            });
        {
            const std::lock_guard lock(mutex);
            ++posted;
        }
        changed.notify_all();
    }
};

OffscreenFrameQueue::OffscreenFrameQueue(int width, int height, int framesInFlight, Backdrop backdrop)
    : state_(std::make_shared<State>())
{
    if (width <= 0 || height <= 0 || framesInFlight < 1 || framesInFlight > maximumFramesInFlight) {
        throw OffscreenRendererException(OffscreenRendererError::prepareOffscreenRendererFailed,
            "size " + std::to_string(width) + " x " + std::to_string(height) + ", " + std::to_string(framesInFlight)
                + " frames in flight");
    }
    State& state = *state_;
    state.width = width;
    state.height = height;
    state.framesInFlight = framesInFlight;
    state.clear = backdrop == Backdrop::opaqueBlack ? ClearColor { 0, 0, 0, 1 } : ClearColor {};
    state.slotLent.assign(static_cast<std::size_t>(framesInFlight), false);
    try {
        const MetalGlobals& globals = MetalGlobals::shared();
        state.device = globals.device();
        state.commandQueue = globals.commandQueue();
        TextureDescriptor descriptor;
        descriptor.pixelFormat = PixelFormat::rgba8Unorm;
        descriptor.width = width;
        descriptor.height = height;
        descriptor.usage = TextureUsage::renderTarget | TextureUsage::shaderRead;
        state.target = state.device->makeTexture(descriptor);
        for (int i = 0; i < framesInFlight; ++i) {
            auto buffer = ReadbackBuffer::create(
                state.device, static_cast<std::size_t>(state.bytesPerRow()) * static_cast<std::size_t>(height));
            if (!buffer) {
                throw GpuException(GpuError::allocationFailed, "read-back buffer");
            }
            state.ring.push_back(std::move(buffer));
        }
        state.renderThread = std::make_unique<RenderThread>(state.device, QStringLiteral("Offscreen frames"));
        state.ownThread = state.renderThread.get();
    } catch (const GpuException& error) {
        throw OffscreenRendererException(OffscreenRendererError::prepareOffscreenRendererFailed, error.what());
    }
}

OffscreenFrameQueue::~OffscreenFrameQueue()
{
    waitUntilIdle();
    state_->renderThread.reset();
}

void OffscreenFrameQueue::submit(
    std::shared_ptr<MetalRenderer> renderer, Completion completion, std::shared_ptr<platform::async::Queue> queue)
{
    std::uint64_t number = 0;
    {
        std::unique_lock lock(state_->mutex);
        state_->waitFor(lock, [&] { return state_->inFlight < state_->framesInFlight; });
        ++state_->inFlight;
        number = state_->nextNumber++;
    }
    queueFrame(number, std::move(renderer), std::move(completion), std::move(queue));
}

bool OffscreenFrameQueue::trySubmit(
    std::shared_ptr<MetalRenderer> renderer, Completion completion, std::shared_ptr<platform::async::Queue> queue)
{
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->inFlight >= state_->framesInFlight) {
            return false;
        }
        ++state_->inFlight;
        number = state_->nextNumber++;
    }
    queueFrame(number, std::move(renderer), std::move(completion), std::move(queue));
    return true;
}

void OffscreenFrameQueue::queueFrame(std::uint64_t number, std::shared_ptr<MetalRenderer> renderer, Completion completion,
    std::shared_ptr<platform::async::Queue> queue)
{
    if (!renderer) {
        renderer = MetalRenderer::empty();
    }
    // The render thread is joined before the state goes, so its work may use the state directly.
    State* state = state_.get();
    state_->renderThread->submit([state, number, renderer = std::move(renderer), completion = std::move(completion),
                                     queue = std::move(queue)]() mutable {
        state->draw(number, std::move(renderer), std::move(completion), std::move(queue));
    });
}

platform::async::Promise<void> OffscreenFrameQueue::whenIdle()
{
    auto [idle, resolver] = platform::async::Promise<void>::pending();
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->inFlight > 0) {
            state_->idleWaiters.push_back(resolver);
            return idle;
        }
    }
    resolver.fulfill();
    return idle;
}

void OffscreenFrameQueue::waitUntilIdle()
{
    std::unique_lock lock(state_->mutex);
    state_->waitFor(lock, [&] { return state_->inFlight == 0; });
}

int OffscreenFrameQueue::width() const
{
    return state_->width;
}

int OffscreenFrameQueue::height() const
{
    return state_->height;
}

int OffscreenFrameQueue::framesInFlight() const
{
    return state_->framesInFlight;
}

} // namespace metal_globals
