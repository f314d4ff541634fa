#pragma once

#include <platform/reactive/Disposable.hpp>

#include <chrono>
#include <functional>
#include <memory>

namespace composer_view_model {

// The time and the timers of a view model: its autosave delay and its animations. The application's runs on
// the main queue; tests drive a virtual one.
class ViewModelClock {
public:
    virtual ~ViewModelClock() = default;

    // Seconds since a fixed point.
    [[nodiscard]] virtual double now() const = 0;
    // Runs `work` once, `delay` from now; disposing the result cancels it.
    virtual platform::reactive::Disposable after(std::chrono::nanoseconds delay, std::function<void()> work) = 0;
    // Runs `work` every `period`, the first time one period from now, until the result is disposed.
    virtual platform::reactive::Disposable every(std::chrono::nanoseconds period, std::function<void()> work) = 0;
};

// Timers of the GUI thread's event loop on the steady clock.
[[nodiscard]] std::shared_ptr<ViewModelClock> mainQueueClock();

} // namespace composer_view_model
