#include "platform/gpu/RenderThread.hpp"

#include "FunctionThread.hpp"
#include "GlAccess.hpp"
#include "platform/gpu/Application.hpp"
#include "platform/gpu/GpuError.hpp"

#include <QOffscreenSurface>
#include <QOpenGLFunctions_4_3_Core>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace platform::gpu {

struct RenderThread::State {
    struct Work {
        // A fence of the submitting GUI context, or null.
        GLsync after = nullptr;
        std::function<void()> body;
    };

    std::shared_ptr<Device> device;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<FunctionThread> thread;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Work> queue;
    bool stopping = false;

    void run()
    {
        if (!context->makeCurrent(surface.get())) {
            qFatal("render thread: cannot make its context current");
        }
        GlFunctions& gl = *glFunctionsOf(context.get());
        while (true) {
            Work work;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !queue.empty(); });
                if (queue.empty()) {
                    break;
                }
                work = std::move(queue.front());
                queue.pop_front();
            }
            if (work.after != nullptr) {
                gl.glWaitSync(work.after, 0, GL_TIMEOUT_IGNORED);
                gl.glDeleteSync(work.after);
            }
            work.body();
        }
        // Ending the context releases the family's objects it used: not while another thread draws.
        std::optional<Device::ContextScope> exclusive;
        if (device->isAlive()) {
            exclusive.emplace(*device);
        }
        gl.glFinish();
        context->doneCurrent();
        context.reset();
    }
};

RenderThread::RenderThread(std::shared_ptr<Device> device, const QString& name)
    : state_(std::make_unique<State>())
{
    State& state = *state_;
    state.device = std::move(device);
    FamilyContext family = makeFamilyContext(GlAccess::context(*state.device), "the render thread");
    state.context = std::move(family.context);
    state.surface = std::move(family.surface);
    state.thread = std::make_unique<FunctionThread>([&state] { state.run(); });
    state.thread->setObjectName(name);
    state.context->moveToThread(state.thread.get());
    state.thread->start();
}

RenderThread::~RenderThread()
{
    {
        const std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    state_->thread->join();
}

void RenderThread::submit(std::function<void()> work)
{
    State::Work item { nullptr, std::move(work) };
    if (isGuiThread() && state_->device->isAlive()) {
        const Device::ContextScope scope(*state_->device);
        item.after = scope.gl().glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        scope.gl().glFlush();
    }
    {
        const std::lock_guard lock(state_->mutex);
        state_->queue.push_back(std::move(item));
    }
    state_->wake.notify_one();
}

bool RenderThread::isCurrent() const
{
    return QThread::currentThread() == state_->thread.get();
}

bool RenderThread::hasWaitingWork() const
{
    const std::lock_guard lock(state_->mutex);
    return !state_->queue.empty();
}

const std::shared_ptr<Device>& RenderThread::device() const
{
    return state_->device;
}

} // namespace platform::gpu
