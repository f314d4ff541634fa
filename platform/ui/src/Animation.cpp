#include <platform/ui/Animation.hpp>

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace platform::ui {

namespace {

double eased(Easing easing, double t)
{
    switch (easing) {
    case Easing::linear:
        return t;
    case Easing::easeIn:
        return t * t * t;
    case Easing::easeOut: {
        const double u = 1.0 - t;
        return 1.0 - u * u * u;
    }
    case Easing::easeInOut:
        return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
    }
    return t;
}

// A spring from 0 to 1 whose stiffness is chosen so that it has settled (within 0.1 %) at t = 1.
double sprung(const Spring& spring, double t)
{
    const double zeta = std::clamp(spring.dampingRatio, 0.05, 1.0);
    // Settling time of a damped oscillator is about 6.9 / (zeta * omega) for 0.1 %.
    const double omega = 6.9 / zeta;
    const double v0 = -spring.initialVelocity;
    if (zeta >= 1.0) {
        const double x = (1.0 + (v0 + omega) * t) * std::exp(-omega * t);
        return 1.0 - x;
    }
    const double omegaD = omega * std::sqrt(1.0 - zeta * zeta);
    const double x
        = std::exp(-zeta * omega * t) * (std::cos(omegaD * t) + (zeta * omega + v0) / omegaD * std::sin(omegaD * t));
    return 1.0 - x;
}

} // namespace

double animationProgress(const Timing& timing, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    if (t >= 1.0) {
        return 1.0;
    }
    return timing.spring ? sprung(*timing.spring, t) : eased(timing.easing, t);
}

struct Animation::State {
    Timing timing;
    Animator::Step step;
    Animator::Completion completion;
    const void* key = nullptr;
    std::chrono::milliseconds start { 0 };
    bool running = true;
};

namespace {

// The animations of the GUI thread and the clock they run on.
class AnimationLoop {
public:
    static AnimationLoop& shared()
    {
        static AnimationLoop loop;
        return loop;
    }

    std::chrono::milliseconds now() const
    {
        return manual_ ? manualNow_ : std::chrono::milliseconds(realClock_.elapsed());
    }

    void add(const std::shared_ptr<Animation::State>& state)
    {
        if (state->key != nullptr) {
            const auto earlier = std::find_if(running_.begin(), running_.end(),
                [&](const auto& other) { return other->key == state->key && other->running; });
            if (earlier != running_.end()) {
                end(*earlier, false);
            }
        }
        running_.push_back(state);
        if (!manual_ && !timer_.isActive()) {
            timer_.start();
        }
    }

    // Takes its own reference: the caller's may be the list entry this erases.
    void end(std::shared_ptr<Animation::State> state, bool finished)
    {
        if (!state->running) {
            return;
        }
        state->running = false;
        running_.erase(std::remove(running_.begin(), running_.end(), state), running_.end());
        if (finished && state->step) {
            state->step(animationProgress(state->timing, 1.0));
        }
        if (auto completion = std::move(state->completion)) {
            completion(finished);
        }
    }

    void frame()
    {
        const auto current = now();
        // Steps may start or stop animations; work on a snapshot.
        const auto snapshot = running_;
        for (const auto& state : snapshot) {
            if (!state->running) {
                continue;
            }
            const auto elapsed = current - state->start - state->timing.delay;
            if (elapsed.count() < 0) {
                continue;
            }
            const double duration = static_cast<double>(state->timing.duration.count());
            const double t = duration <= 0.0 ? 1.0 : static_cast<double>(elapsed.count()) / duration;
            if (t >= 1.0) {
                end(state, true);
            } else if (state->step) {
                state->step(animationProgress(state->timing, t));
            }
        }
        if (running_.empty()) {
            timer_.stop();
        }
    }

    int count() const { return static_cast<int>(running_.size()); }

    void setManual(bool manual)
    {
        manual_ = manual;
        manualNow_ = std::chrono::milliseconds(realClock_.elapsed());
        if (manual) {
            timer_.stop();
        } else if (!running_.empty()) {
            timer_.start();
        }
    }
    bool isManual() const { return manual_; }
    void advanceManual(std::chrono::milliseconds by)
    {
        manualNow_ += by;
        frame();
    }

private:
    AnimationLoop()
    {
        realClock_.start();
        timer_.setInterval(16);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { frame(); });
    }

    QElapsedTimer realClock_;
    QTimer timer_;
    std::vector<std::shared_ptr<Animation::State>> running_;
    bool manual_ = false;
    std::chrono::milliseconds manualNow_ { 0 };
};

} // namespace

void Animation::stop() const
{
    if (state_) {
        AnimationLoop::shared().end(state_, false);
    }
}

void Animation::finishNow() const
{
    if (state_) {
        AnimationLoop::shared().end(state_, true);
    }
}

bool Animation::isRunning() const
{
    return state_ && state_->running;
}

Animation Animator::animate(const Timing& timing, Step step, Completion completion, const void* key)
{
    auto state = std::make_shared<Animation::State>();
    state->timing = timing;
    state->step = std::move(step);
    state->completion = std::move(completion);
    state->key = key;
    auto& loop = AnimationLoop::shared();
    state->start = loop.now();
    loop.add(state);
    if (timing.duration.count() <= 0 && timing.delay.count() <= 0) {
        loop.end(state, true);
    }
    return Animation(state);
}

int Animator::runningCount()
{
    return AnimationLoop::shared().count();
}

ManualAnimationClock::ManualAnimationClock()
{
    if (AnimationLoop::shared().isManual()) {
        throw std::logic_error("only one manual animation clock at a time");
    }
    AnimationLoop::shared().setManual(true);
}

ManualAnimationClock::~ManualAnimationClock()
{
    AnimationLoop::shared().setManual(false);
}

void ManualAnimationClock::advance(std::chrono::milliseconds duration)
{
    AnimationLoop::shared().advanceManual(duration);
}

void ManualAnimationClock::runUntilIdle(std::chrono::milliseconds atMost)
{
    constexpr std::chrono::milliseconds frame { 16 };
    for (auto spent = std::chrono::milliseconds(0); Animator::runningCount() > 0 && spent < atMost; spent += frame) {
        advance(frame);
    }
}

} // namespace platform::ui
