#include <AnimatedTransitioning/AnimatedTransitionSequence.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/NavigationController.hpp>

#include <algorithm>
#include <memory>

namespace animated_transitioning {

namespace {

platform::ui::ViewController* topOf(platform::ui::ViewController* controller)
{
    if (auto* navigation = dynamic_cast<platform::ui::NavigationController*>(controller)) {
        return navigation->topViewController();
    }
    return nullptr;
}

} // namespace

std::optional<AnimatedTransitionSequence> AnimatedTransitionSequence::make(
    bool isPresenting, platform::ui::ViewController* from, platform::ui::ViewController* to)
{
    platform::ui::ViewController* sourceController = topOf(isPresenting ? from : to);
    platform::ui::ViewController* targetController = isPresenting ? to : from;
    auto* source = dynamic_cast<AnimatedTransitioningSource*>(sourceController);
    auto* target = dynamic_cast<AnimatedTransitioningTarget*>(targetController);
    if (source == nullptr || target == nullptr) {
        return std::nullopt;
    }
    return AnimatedTransitionSequence(isPresenting, *source, *target, sourceController, targetController);
}

AnimatedTransitionSequence::AnimatedTransitionSequence(bool isPresenting, AnimatedTransitioningSource& source,
    AnimatedTransitioningTarget& target, platform::ui::ViewController* sourceController,
    platform::ui::ViewController* targetController)
    : isPresenting_(isPresenting)
    , source_(&source)
    , target_(&target)
    , sourceController_(sourceController)
    , targetController_(targetController)
{
}

AnimatedTransitionSequence::Placement AnimatedTransitionSequence::readPlacement()
{
    Placement placement;
    placement.sourceTransform = source_->animatedTransitioningTransform();
    placement.targetTransform = target_->animatedTransitioningTransform();
    placement.element = target_->animatedTransitioningElement();
    element_ = placement.element;
    return placement;
}

double AnimatedTransitionSequence::progress(double elapsed) const
{
    const double f = std::clamp(elapsed / duration, 0.0, 1.0);
    return isPresenting_ ? f : 1 - f;
}

void AnimatedTransitionSequence::firstFrameDrawn(bool hasTransitionView)
{
    if (hasBegun_) {
        return;
    }
    hasBegun_ = true;
    if (!hasTransitionView) {
        willBegin();
        return;
    }
    // The copies of the calls' inputs keep this step independent of the sequence object's life.
    auto self = std::make_shared<AnimatedTransitionSequence>(*this);
    platform::async::MainQueue::async([self] { self->willBegin(); });
}

void AnimatedTransitionSequence::willBegin()
{
    if (!sourceController_ || !targetController_) {
        return;
    }
    source_->animatedTransitioningWillBegin(isPresenting_, flyingElement());
    if (targetController_) {
        target_->animatedTransitioningWillBegin(isPresenting_);
    }
}

void AnimatedTransitionSequence::finish(const std::function<void()>& removeTarget,
    const std::function<void()>& waitForDraw, const std::function<void()>& complete,
    const std::function<void()>& removeTransitionView)
{
    if (!isPresenting_ && removeTarget) {
        removeTarget();
    }
    if (waitForDraw) {
        waitForDraw();
    }
    if (sourceController_ && targetController_) {
        source_->animatedTransitioningDidEnd(isPresenting_, target_->isNewAsset(), flyingElement());
        if (targetController_) {
            target_->animatedTransitioningDidEnd(isPresenting_);
        }
    }
    if (complete) {
        complete();
    }
    if (removeTransitionView) {
        removeTransitionView();
    }
}

std::optional<model::ComposableElementWrapper> AnimatedTransitionSequence::flyingElement() const
{
    if (!element_) {
        return std::nullopt;
    }
    return element_->wrapper();
}

} // namespace animated_transitioning
