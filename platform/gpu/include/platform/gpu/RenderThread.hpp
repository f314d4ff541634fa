#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace platform::gpu {

class Device;

// A thread that renders with a context of its own in the device's family, for offline work (export, thumbnails
// in bulk) that must not wait for the GUI thread's event loop. Work runs in the order it was submitted, with the
// thread's context current; command buffers committed there are waited for there (waitUntilCompleted blocks on
// the fence). All other GL work stays on the GUI thread.
//
// What work on the render thread may touch:
// - GPU objects of the device (buffers, textures, samplers, pipelines), which the family shares: it draws with
//   them and reads them, but writes none that the GUI thread uses at the same time;
// - objects made on and for the render thread (its targets and read-back buffers);
// - never widgets, views, the object store, or the buffer pools of the GPU state: those belong to the GUI thread.
//   Renderers are built on the GUI thread, executed on the render thread and released on the GUI thread.
// Work submitted from the GUI thread starts on the GPU after every GPU command the GUI thread issued before
// submitting (the render thread's GPU waits for a fence of the GUI context), so textures uploaded and buffers
// written before the submit are seen complete.
class RenderThread {
public:
    // On the GUI thread; throws GpuException(noContext) when the thread's context cannot be made.
    explicit RenderThread(std::shared_ptr<Device> device, const QString& name = QStringLiteral("Render"));
    // Runs the work already submitted, then stops the thread.
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // From any thread.
    void submit(std::function<void()> work);
    // True on the render thread.
    [[nodiscard]] bool isCurrent() const;
    // True while submitted work waits to start (for work that decides whether to wait for its GPU now or later).
    [[nodiscard]] bool hasWaitingWork() const;
    [[nodiscard]] const std::shared_ptr<Device>& device() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform::gpu
