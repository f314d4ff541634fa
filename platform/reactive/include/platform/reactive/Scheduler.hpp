#pragma once

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace platform::reactive {

// Where timed streams wait: runs an action after a delay unless its disposable is disposed first.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual Disposable scheduleAfter(std::chrono::milliseconds delay, std::function<void()> action) = 0;
};

// Waits on main-queue timers; actions run on the GUI thread.
class MainScheduler final : public Scheduler {
public:
    static MainScheduler& instance();
    Disposable scheduleAfter(std::chrono::milliseconds delay, std::function<void()> action) override;
};

// A clock that moves only when told: advancing runs every action that falls due, in time order (same times in
// the order they were scheduled), with the clock set to each action's time. Single thread only.
class VirtualTimeScheduler final : public Scheduler {
public:
    Disposable scheduleAfter(std::chrono::milliseconds delay, std::function<void()> action) override;
    [[nodiscard]] std::chrono::milliseconds now() const { return now_; }
    void advanceBy(std::chrono::milliseconds duration);

private:
    struct Entry {
        std::function<void()> action;
        std::shared_ptr<bool> cancelled;
    };
    std::chrono::milliseconds now_ { 0 };
    std::multimap<std::chrono::milliseconds, Entry> due_;
};

// 0, 1, 2, ... one every `period`, the first one period after subscription.
inline Observable<std::int64_t> interval(std::chrono::milliseconds period, Scheduler& scheduler)
{
    return Observable<std::int64_t>::create([period, &scheduler](Observer<std::int64_t> down) {
        struct Ticker : std::enable_shared_from_this<Ticker> {
            Ticker(Observer<std::int64_t> down, std::chrono::milliseconds period, Scheduler& scheduler)
                : down(std::move(down))
                , period(period)
                , scheduler(scheduler)
            {
            }
            void scheduleNext()
            {
                // The waiting action keeps the ticker, so the stream runs on while nobody holds its disposable.
                pending.set(scheduler.scheduleAfter(period, [self = this->shared_from_this()] {
                    const std::int64_t value = self->next++;
                    self->down.onNext(value);
                    if (!self->pending.isDisposed() && !self->down.isStopped()) {
                        self->scheduleNext();
                    }
                }));
            }
            Observer<std::int64_t> down;
            std::chrono::milliseconds period;
            Scheduler& scheduler;
            std::int64_t next = 0;
            SerialDisposable pending;
        };
        auto ticker = std::make_shared<Ticker>(down, period, scheduler);
        ticker->scheduleNext();
        // Weakly: the downstream's subscription holds this disposable and the ticker holds the downstream, so a
        // strong hold would keep the chain alive for good once the scheduler drops the waiting tick.
        return Disposable::create([weak = std::weak_ptr<Ticker>(ticker)] {
            if (const auto ticker = weak.lock()) {
                ticker->pending.dispose();
                ticker->down.stop();
            }
        });
    });
}

} // namespace platform::reactive
