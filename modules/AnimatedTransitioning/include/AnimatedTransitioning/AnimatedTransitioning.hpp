#pragma once

#include <Model/ComposableElementWrapper.hpp>
#include <Model/ComposedElement.hpp>

#include <QTransform>

#include <optional>
#include <variant>

namespace animated_transitioning {

// What flies between the editor and a tool screen: an element that is not a layer yet, or a whole layer.
class AnimatedTransitioningElement {
public:
    [[nodiscard]] static AnimatedTransitioningElement composableElement(model::ComposableElementWrapper element)
    {
        return AnimatedTransitioningElement(std::move(element));
    }
    [[nodiscard]] static AnimatedTransitioningElement composedElement(model::ComposedElement layer)
    {
        return AnimatedTransitioningElement(std::move(layer));
    }

    [[nodiscard]] const model::ComposableElementWrapper* asComposableElement() const
    {
        return std::get_if<model::ComposableElementWrapper>(&value_);
    }
    [[nodiscard]] const model::ComposedElement* asComposedElement() const
    {
        return std::get_if<model::ComposedElement>(&value_);
    }
    // The element either case carries.
    [[nodiscard]] const model::ComposableElementWrapper& wrapper() const
    {
        if (const auto* layer = asComposedElement()) {
            return layer->element;
        }
        return *asComposableElement();
    }

private:
    explicit AnimatedTransitioningElement(std::variant<model::ComposableElementWrapper, model::ComposedElement> value)
        : value_(std::move(value))
    {
    }

    std::variant<model::ComposableElementWrapper, model::ComposedElement> value_;
};

// The tool screen side of a transition (adopted by view controllers only). Transforms map element space onto
// the adopter's root view.
class AnimatedTransitioningTarget {
public:
    virtual ~AnimatedTransitioningTarget() = default;
    // True when the screen makes a new element rather than edit a layer; read when the transition ends.
    [[nodiscard]] virtual bool isNewAsset() const = 0;
    // Read once, before the first frame, after the screen's final layout.
    [[nodiscard]] virtual QTransform animatedTransitioningTransform() const = 0;
    // Read once, before the first frame; none: only the fade runs.
    [[nodiscard]] virtual std::optional<AnimatedTransitioningElement> animatedTransitioningElement() const = 0;
    // The flying element's first frame is on screen: hide what would show it twice.
    virtual void animatedTransitioningWillBegin(bool isPresenting) = 0;
    // The animation is over; called after the source's did-end, just before the transition completes.
    virtual void animatedTransitioningDidEnd(bool isPresenting) = 0;
};

// The editor side of a transition (adopted by view controllers only).
class AnimatedTransitioningSource {
public:
    virtual ~AnimatedTransitioningSource() = default;
    // Element space to the editor's root view; identity without a selected layer.
    [[nodiscard]] virtual QTransform animatedTransitioningTransform() const = 0;
    // Just before the target's will-begin; the element is the flying one's, none when the target gave none.
    virtual void animatedTransitioningWillBegin(
        bool isPresenting, const std::optional<model::ComposableElementWrapper>& element)
        = 0;
    // Just before the target's did-end; isNewAsset is the target's, read at that moment.
    virtual void animatedTransitioningDidEnd(
        bool isPresenting, bool isNewAsset, const std::optional<model::ComposableElementWrapper>& element)
        = 0;
};

} // namespace animated_transitioning
