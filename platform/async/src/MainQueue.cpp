#include <platform/async/MainQueue.hpp>

#include "WorkerPool.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>

namespace platform::async {
namespace {

// Work waits here in FIFO order. Each item queued posts one event to the application object that runs
// the oldest waiting item, so items keep their order whichever thread queued them, and drain() can run
// them directly (the events that find nothing left do nothing).
class MainQueueState {
public:
    static MainQueueState& shared()
    {
        // Never destroyed: worker threads may still queue work while the process exits.
        static MainQueueState* const state = new MainQueueState;
        return *state;
    }

    void enqueue(std::function<void()> work)
    {
        const std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
        ++unannounced_;
        // Posting under the lock keeps it apart from the application's destruction (see forgetApplication).
        // The posted function captures nothing: the GUI thread reads nothing this thread wrote until runNext()
        // takes the lock, so the hand-off is ordered by a lock that race detectors see, not only by Qt's own.
        if (QCoreApplication* application = applicationLocked()) {
            for (; unannounced_ > 0; --unannounced_) {
                QMetaObject::invokeMethod(
                    application, [] { shared().runNext(); }, Qt::QueuedConnection);
            }
        }
    }

    bool runNext()
    {
        std::function<void()> work;
        {
            const std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                return false;
            }
            work = std::move(pending_.front());
            pending_.pop_front();
        }
        detail::runReportingExceptions(work);
        return true;
    }

private:
    MainQueueState() = default;

    // The application object to post to, watched so that nothing is posted once its destruction began.
    // Another thread may still see the dying object for a moment, so it never adopts the one forgotten.
    QCoreApplication* applicationLocked()
    {
        if (application_ == nullptr) {
            auto* application = QCoreApplication::instance();
            if (application != nullptr
                && (application != forgotten_ || QThread::currentThread() == application->thread())) {
                application_ = application;
                qAddPostRoutine(&MainQueueState::forgetApplication);
            }
        }
        return application_;
    }

    // Runs at the start of the application object's destruction.
    static void forgetApplication()
    {
        auto& state = shared();
        const std::lock_guard lock(state.mutex_);
        state.forgotten_ = std::exchange(state.application_, nullptr);
    }

    QCoreApplication* application_ = nullptr;
    const QCoreApplication* forgotten_ = nullptr;

    std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
    std::size_t unannounced_ = 0;
};

void startTimer(std::chrono::steady_clock::time_point deadline, std::function<void()> work)
{
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    QTimer::singleShot(std::max(remaining, std::chrono::milliseconds(0)), Qt::PreciseTimer,
        QCoreApplication::instance(), [work = std::move(work)] { MainQueue::async(work); });
}

} // namespace

void MainQueue::async(std::function<void()> work)
{
    MainQueueState::shared().enqueue(std::move(work));
}

void MainQueue::asyncAfter(std::chrono::milliseconds delay, std::function<void()> work)
{
    const auto deadline = std::chrono::steady_clock::now() + delay;
    // Timers belong to the thread that starts them, so other threads start theirs from the main queue.
    if (isCurrent()) {
        startTimer(deadline, std::move(work));
    } else {
        async([deadline, work = std::move(work)] { startTimer(deadline, work); });
    }
}

bool MainQueue::isCurrent()
{
    const auto* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

void MainQueue::drain()
{
    Q_ASSERT(isCurrent());
    if (!isCurrent()) {
        return;
    }
    while (MainQueueState::shared().runNext()) { }
}

namespace {

constexpr std::chrono::milliseconds conditionRecheckInterval { 5 };

} // namespace

bool MainQueue::runUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    Q_ASSERT(isCurrent());
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        drain();
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // Blocks until an event arrives (queued main-queue work posts one), and at the latest when the timer fires:
        // conditions that other threads change without posting anything are looked at again then.
        QTimer wake;
        wake.setSingleShot(true);
        const auto remaining
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        wake.start(std::clamp(remaining, std::chrono::milliseconds(0), conditionRecheckInterval));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

} // namespace platform::async
