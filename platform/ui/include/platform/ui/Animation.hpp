#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {

// The pace of an animation: progress in time (0..1) mapped to progress in value.
enum class Easing { linear, easeIn, easeOut, easeInOut };

// A damped spring that settles on the target: a damping ratio of 1 comes to rest without overshoot, lower
// ratios swing past the target first. The initial velocity is in units of the whole distance per second.
struct Spring {
    double dampingRatio = 1.0;
    double initialVelocity = 0.0;
};

// The shape of an animation's progress over its duration.
struct Timing {
    std::chrono::milliseconds duration { 250 };
    Easing easing = Easing::easeInOut;
    std::optional<Spring> spring;
    std::chrono::milliseconds delay { 0 };
};

// Value progress (0 at the start, 1 at the end; a spring may swing past 1) at a time progress of t (0..1).
double animationProgress(const Timing& timing, double t);

// A running animation. Cancelling it, or dropping every copy of its handle, does not stop it; stop() does.
class Animation {
public:
    Animation() = default;

    // Stops the animation where it is; its completion runs with finished = false.
    void stop() const;
    // Jumps to the end; its completion runs with finished = true.
    void finishNow() const;
    [[nodiscard]] bool isRunning() const;

    // What the animation loop keeps of a running animation.
    struct State;

private:
    friend class Animator;
    explicit Animation(std::shared_ptr<State> state)
        : state_(std::move(state))
    {
    }
    std::shared_ptr<State> state_;
};

// Drives animations on the GUI thread from one clock. The clock is real time unless a test takes it over
// with ManualAnimationClock, which then advances only when told to.
class Animator {
public:
    using Step = std::function<void(double progress)>;
    using Completion = std::function<void(bool finished)>;

    // Runs `step` with the value progress on every frame and once with the final value, then `completion`.
    // A zero duration (with no delay) runs the last step and the completion at once. Animations started
    // with the same non-empty key replace each other: the earlier one stops (completion with false) where
    // it is, so the new one starts from the current state.
    static Animation animate(const Timing& timing, Step step, Completion completion = {}, const void* key = nullptr);

    // The number of animations now running; for tests and for deciding whether a view is at rest.
    static int runningCount();
};

// Replaces the real clock while it lives: animations advance only through advance(). One at a time.
class ManualAnimationClock {
public:
    ManualAnimationClock();
    ~ManualAnimationClock();
    ManualAnimationClock(const ManualAnimationClock&) = delete;
    ManualAnimationClock& operator=(const ManualAnimationClock&) = delete;

    // Moves the clock on and runs a frame of every running animation.
    void advance(std::chrono::milliseconds duration);
    // Advances in frames of 1/60 s until no animation runs (at most the given span).
    void runUntilIdle(std::chrono::milliseconds atMost = std::chrono::seconds(30));
};

} // namespace platform::ui
