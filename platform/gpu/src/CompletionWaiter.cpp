#include "CompletionWaiter.hpp"

#include "FunctionThread.hpp"

#include "platform/gpu/Application.hpp"
#include "platform/gpu/GpuError.hpp"

#include <platform/async/MainQueue.hpp>

#include <QOffscreenSurface>
#include <QOpenGLFunctions_4_3_Core>

namespace platform::gpu {
namespace {

// How long one wait lasts before the thread looks whether it is being stopped.
constexpr GLuint64 stopCheckInterval = 100'000'000; // nanoseconds

} // namespace

Device::CompletionWaiter::CompletionWaiter(QOpenGLContext* shareContext)
{
    FamilyContext family = makeFamilyContext(shareContext, "waiting for command completion");
    context_ = std::move(family.context);
    surface_ = std::move(family.surface);
    thread_ = std::make_unique<FunctionThread>([this] { run(); });
    thread_->setObjectName(QStringLiteral("GPU completion"));
    context_->moveToThread(thread_.get());
    thread_->start();
}

Device::CompletionWaiter::~CompletionWaiter()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_->join();
}

void Device::CompletionWaiter::track(std::shared_ptr<CommandBuffer> commandBuffer)
{
    ++*pending_;
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(commandBuffer));
    }
    wake_.notify_one();
}

bool Device::CompletionWaiter::waitForFence(GlFunctions& gl, GLsync fence) const
{
    while (!stopping_) {
        // The committing context flushed the fence, so this context need not flush anything.
        const GLenum result = gl.glClientWaitSync(fence, 0, stopCheckInterval);
        if (result != GL_TIMEOUT_EXPIRED) {
            return true;
        }
    }
    return false;
}

void Device::CompletionWaiter::run()
{
    if (!context_->makeCurrent(surface_.get())) {
        qFatal("GPU completion: cannot make the waiting context current");
    }
    GlFunctions& gl = *glFunctionsOf(context_.get());
    while (true) {
        std::shared_ptr<CommandBuffer> next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                break;
            }
            next = queue_.front();
        }
        if (!waitForFence(gl, GlAccess::fence(*next))) {
            break;
        }
        {
            const std::lock_guard lock(mutex_);
            queue_.pop_front();
        }
        // The main queue hands the buffer over under a lock that race detectors see, unlike Qt's event queue.
        async::MainQueue::async([commandBuffer = std::move(next), pending = pending_] {
            GlAccess::complete(*commandBuffer);
            --*pending;
        });
    }
    context_->doneCurrent();
    context_.reset();
}

} // namespace platform::gpu
