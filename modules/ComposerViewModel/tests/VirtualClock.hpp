#pragma once

#include <ComposerViewModel/ViewModelClock.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace composer_view_model_test {

// A clock that stands still until a test moves it; timers fire in time order as it passes them.
class VirtualClock final : public composer_view_model::ViewModelClock {
public:
    double now() const override { return now_; }

    platform::reactive::Disposable after(std::chrono::nanoseconds delay, std::function<void()> work) override
    {
        return add(delay, 0, std::move(work));
    }

    platform::reactive::Disposable every(std::chrono::nanoseconds period, std::function<void()> work) override
    {
        return add(period, seconds(period), std::move(work));
    }

    void advance(double by)
    {
        const double end = now_ + by;
        while (!timers_.empty()) {
            auto next = timers_.begin();
            for (auto it = timers_.begin(); it != timers_.end(); ++it) {
                if (it->second.due < next->second.due) {
                    next = it;
                }
            }
            if (next->second.due > end + 1e-12) {
                break;
            }
            Timer timer = next->second;
            now_ = timer.due;
            if (timer.period > 0) {
                next->second.due += timer.period;
            } else {
                timers_.erase(next);
            }
            (*timer.work)();
        }
        now_ = end;
    }

    [[nodiscard]] std::size_t pendingTimers() const { return timers_.size(); }

private:
    struct Timer {
        double due = 0;
        double period = 0;
        std::shared_ptr<std::function<void()>> work;
    };

    static double seconds(std::chrono::nanoseconds duration) { return std::chrono::duration<double>(duration).count(); }

    platform::reactive::Disposable add(std::chrono::nanoseconds delay, double period, std::function<void()> work)
    {
        const std::uint64_t key = nextKey_++;
        timers_[key]
            = Timer { now_ + seconds(delay), period, std::make_shared<std::function<void()>>(std::move(work)) };
        return platform::reactive::Disposable::create([this, key] { timers_.erase(key); });
    }

    double now_ = 1000;
    std::uint64_t nextKey_ = 0;
    std::map<std::uint64_t, Timer> timers_;
};

} // namespace composer_view_model_test
