#pragma once

#include <MetalGlobals/MetalRenderer.hpp>

#include <platform/async/Promise.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform::async {
class Queue;
}

namespace metal_globals {

// Offline frames (export, thumbnails in bulk) on a render thread of their own, which renders, waits for its
// fences and reads back without waiting for the GUI thread's event loop (platform::gpu::RenderThread says what
// may run there). Each submitted renderer is drawn single-sample into an RGBA target, copied in storage order
// into one of a ring of read-back buffers, and handed on mapped, without another copy. At most `framesInFlight`
// frames are submitted and not yet handed back at once, so the GUI thread builds the next frames while the
// render thread draws and reads back the earlier ones.
class OffscreenFrameQueue {
public:
    struct Frame {
        // In submission order, from 0.
        std::uint64_t number = 0;
        int width = 0;
        int height = 0;
        int bytesPerRow = 0;
        // Premultiplied RGBA, row 0 at the top; valid until the completion returns.
        const std::byte* rgba = nullptr;
    };
    // Called once per frame; frames are handed on in submission order, so completions on one queue run in that
    // order. Nothing when the frame could not be drawn or read back.
    using Completion = std::function<void(const std::optional<Frame>& frame)>;

    static constexpr int defaultFramesInFlight = 3;
    static constexpr int maximumFramesInFlight = 8;

    // On the GUI thread. Throws OffscreenRendererException(prepareOffscreenRendererFailed) for an empty size, a
    // frame count outside 1...maximumFramesInFlight, or when the render thread or its buffers cannot be made.
    // Each frame starts from `backdrop`: transparent black, or opaque black for callers that read the alpha of the
    // read-back as what still shows of a picture of their own beneath it.
    enum class Backdrop { transparent, opaqueBlack };
    OffscreenFrameQueue(
        int width, int height, int framesInFlight = defaultFramesInFlight, Backdrop backdrop = Backdrop::transparent);
    // Waits until every submitted frame has been handed back, then stops the render thread.
    ~OffscreenFrameQueue();
    OffscreenFrameQueue(const OffscreenFrameQueue&) = delete;
    OffscreenFrameQueue& operator=(const OffscreenFrameQueue&) = delete;

    // On the GUI thread (the renderer's pooled buffers are the GUI thread's): queues a frame, at once while fewer
    // than framesInFlight frames are in flight, else after the oldest has been handed back. The renderer's compute
    // and render blocks run on the render thread, which must not take buffers from the shared pools; the renderer
    // is released on the GUI thread once its frame is done. The completion runs on `queue`, or on the render
    // thread when none is given.
    void submit(std::shared_ptr<MetalRenderer> renderer, Completion completion,
        std::shared_ptr<platform::async::Queue> queue = nullptr);
    // On the GUI thread: queues the frame like submit() when fewer than framesInFlight frames are in flight, else
    // returns false at once and the completion never runs. For callers that must not wait, such as a live source
    // that would rather lose a frame.
    [[nodiscard]] bool trySubmit(std::shared_ptr<MetalRenderer> renderer, Completion completion,
        std::shared_ptr<platform::async::Queue> queue = nullptr);
    // On the GUI thread: waits until every submitted frame has been handed back. Main-queue work runs while it
    // waits, so completions on the main queue cannot stall it.
    void waitUntilIdle();
    // Fulfilled on the main queue once no frame is in flight (after its completion returned), without waiting.
    [[nodiscard]] platform::async::Promise<void> whenIdle();

    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    [[nodiscard]] int framesInFlight() const;

private:
    void queueFrame(std::uint64_t number, std::shared_ptr<MetalRenderer> renderer, Completion completion,
        std::shared_ptr<platform::async::Queue> queue);

    struct State;
    std::shared_ptr<State> state_;
};

} // namespace metal_globals
