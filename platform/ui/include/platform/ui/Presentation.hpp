#pragma once

#include <platform/ui/Traits.hpp>

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class ViewController;

// How a presented screen is shown inside the main window. `none` is only an answer of the adaptation
// hook: keep the style as it is.
enum class PresentationStyle { fullScreen, overFullScreen, pageSheet, formSheet, popover, custom, none };

enum class ArrowDirection { up = 1, down = 2, left = 4, right = 8, any = 15 };

// Where a popover points and what stays usable around it.
struct PopoverOptions {
    QPointer<QWidget> sourceView;
    // In the source view's coordinates; empty means the source view's bounds.
    QRect sourceRect;
    // Bit set of ArrowDirection values the popover may use.
    int permittedArrowDirections = static_cast<int>(ArrowDirection::any);
    // Views outside the popover that keep receiving clicks and touches while it shows; a click anywhere
    // else, or Escape, dismisses it.
    std::vector<QPointer<QWidget>> passthroughViews;
    // Views of the window the popover keeps clear of where it can (a page docked at a side): one it would cover
    // beside the source leaves it the room between them. It is placed again when they move or show.
    std::vector<QPointer<QWidget>> avoidedViews;
    QColor backgroundColor;
    // The style to use instead of a popover in the given traits; absent or answering nothing means full
    // screen in a horizontally compact window, `none` keeps the popover.
    std::function<std::optional<PresentationStyle>(const TraitCollection&)> adaptivePresentationStyle;
    // Asked before a click outside dismisses it; false keeps it.
    std::function<bool()> shouldDismiss;
    // Told after a click outside has dismissed it.
    std::function<void()> didDismiss;
};

// What a custom transition works with. The transition moves the views and calls completeTransition once.
class TransitionContext {
public:
    virtual ~TransitionContext() = default;

    virtual QWidget* containerView() const = 0;
    virtual ViewController* fromViewController() const = 0;
    virtual ViewController* toViewController() const = 0;
    // The frame, in the container's coordinates, the given controller's view has when the transition ends.
    virtual QRect finalFrame(const ViewController& controller) const = 0;
    virtual bool isAnimated() const = 0;
    // True: the transition took place; false: it was cancelled and everything returns to where it was.
    virtual void completeTransition(bool completed) = 0;
};

// A custom animation of a presentation, a dismissal, a push or a pop. The context stays valid until the
// transition calls completeTransition, which it may do later, from an animation's completion.
class AnimatedTransitioning {
public:
    virtual ~AnimatedTransitioning() = default;
    virtual std::chrono::milliseconds transitionDuration(const TransitionContext& context) const = 0;
    virtual void animateTransition(TransitionContext& context) = 0;
};

// Supplies the custom animations of a presented screen; nothing means the standard animation.
class TransitioningDelegate {
public:
    virtual ~TransitioningDelegate() = default;
    virtual std::shared_ptr<AnimatedTransitioning> animationControllerForPresented(
        ViewController& presented, ViewController& presenting)
        = 0;
    virtual std::shared_ptr<AnimatedTransitioning> animationControllerForDismissed(ViewController& dismissed) = 0;
};

} // namespace platform::ui
