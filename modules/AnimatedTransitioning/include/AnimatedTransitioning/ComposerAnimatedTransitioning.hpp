#pragma once

#include <AnimatedTransitioning/AnimatedTransitioning.hpp>

#include <DisplayLink/DisplayLinkRunner.hpp>
#include <Model/ComposedElement.hpp>

#include <platform/ui/Presentation.hpp>

#include <functional>
#include <memory>

namespace animated_transitioning {

// The animator of a presentation or dismissal between the editor and a tool screen: for 0.4 s the element flies
// on a transition view above both screens while the tool screen fades in or out. One object per transition.
// Sides that do not take part in the contract complete at once, without animation.
class ComposerAnimatedTransitioning final : public platform::ui::AnimatedTransitioning {
public:
    static constexpr double duration = 0.4;

    using Clock = std::function<double()>;

    // Frames from a 60-per-second display link, times on the host clock.
    explicit ComposerAnimatedTransitioning(bool isPresenting);
    // The same on a given runner and clock (tests drive both).
    ComposerAnimatedTransitioning(
        bool isPresenting, std::unique_ptr<display_link::DisplayLinkRunner> displayLinkRunner, Clock clock);
    ~ComposerAnimatedTransitioning() override;

    [[nodiscard]] bool isPresenting() const { return isPresenting_; }
    [[nodiscard]] display_link::DisplayLinkRunner& displayLinkRunner() const { return *displayLinkRunner_; }

    std::chrono::milliseconds transitionDuration(const platform::ui::TransitionContext& context) const override;
    void animateTransition(platform::ui::TransitionContext& context) override;

    // A layer to draw an element that is not a layer yet: a fresh worker with what it needs at tick 0 loaded,
    // a still motion of one tick at the origin.
    [[nodiscard]] static model::ComposedElement temporaryLayer(const model::ComposableElementWrapper& element);

private:
    struct Run;

    bool isPresenting_;
    std::unique_ptr<display_link::DisplayLinkRunner> displayLinkRunner_;
    Clock clock_;
    // The running transition, told when this object goes first (its context goes with it).
    std::shared_ptr<Run> run_;
};

} // namespace animated_transitioning
