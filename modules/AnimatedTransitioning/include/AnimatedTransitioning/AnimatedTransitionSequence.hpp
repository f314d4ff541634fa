#pragma once

#include <AnimatedTransitioning/AnimatedTransitioning.hpp>

#include <QPointer>
#include <QTransform>

#include <functional>
#include <optional>

#include <platform/ui/ViewController.hpp>

namespace animated_transitioning {

// The order in which a transition animator talks to the two sides; the animator supplies the drawing and the
// display link and calls this at each step. Main thread only.
class AnimatedTransitionSequence {
public:
    static constexpr double duration = 0.4;

    // The sides: when presenting, `from` is the editor's navigation controller (its top screen the source) and
    // `to` the presented tool screen (the target); when dismissing, `from` is the tool screen and `to` the
    // navigation controller. None when either side is missing or does not adopt its protocol: then the
    // transition makes no call of the contract.
    [[nodiscard]] static std::optional<AnimatedTransitionSequence> make(
        bool isPresenting, platform::ui::ViewController* from, platform::ui::ViewController* to);

    struct Placement {
        QTransform sourceTransform;
        QTransform targetTransform;
        std::optional<AnimatedTransitioningElement> element;
    };
    // The three reads, in their order: the source's transform, the target's transform, the target's element.
    [[nodiscard]] Placement readPlacement();

    // The progress at `elapsed` seconds: 0 is the editor's placement, 1 the tool screen's.
    [[nodiscard]] double progress(double elapsed) const;
    [[nodiscard]] static bool isFinished(double elapsed) { return elapsed >= duration; }

    // Tells both sides, source first, that the first frame is drawn. With a transition view the calls wait for a
    // turn of the main queue (after that view's first frame); without one they are made at once. Only the first
    // call does anything.
    void firstFrameDrawn(bool hasTransitionView);

    // After the last frame: removes a dismissed target (`removeTarget`), waits for the transition view's draw
    // (`waitForDraw`), then the did-end calls, source first, `complete` and `removeTransitionView`. Every
    // function may be empty.
    void finish(const std::function<void()>& removeTarget, const std::function<void()>& waitForDraw,
        const std::function<void()>& complete, const std::function<void()>& removeTransitionView);

    [[nodiscard]] bool isPresenting() const { return isPresenting_; }

private:
    AnimatedTransitionSequence(bool isPresenting, AnimatedTransitioningSource& source,
        AnimatedTransitioningTarget& target, platform::ui::ViewController* sourceController,
        platform::ui::ViewController* targetController);

    void willBegin();
    [[nodiscard]] std::optional<model::ComposableElementWrapper> flyingElement() const;

    bool isPresenting_;
    AnimatedTransitioningSource* source_;
    AnimatedTransitioningTarget* target_;
    // The sides are screens; once either has gone away no more calls are made.
    QPointer<platform::ui::ViewController> sourceController_;
    QPointer<platform::ui::ViewController> targetController_;
    std::optional<AnimatedTransitioningElement> element_;
    bool hasBegun_ = false;
};

} // namespace animated_transitioning
