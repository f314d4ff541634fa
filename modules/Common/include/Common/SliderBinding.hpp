#pragma once

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/ui/Slider.hpp>

#include <QPointer>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace common {

// One event of a touch on a slider, with the slider's value.
class SliderControlEvent {
public:
    enum class Kind { began, changed, ended };

    static SliderControlEvent began(float value) { return { Kind::began, value }; }
    static SliderControlEvent changed(float value) { return { Kind::changed, value }; }
    static SliderControlEvent ended(float value) { return { Kind::ended, value }; }

    Kind kind() const { return kind_; }
    float value() const { return value_; }

    bool operator==(const SliderControlEvent&) const = default;

private:
    SliderControlEvent(Kind kind, float value)
        : kind_(kind)
        , value_(value)
    {
    }

    Kind kind_;
    float value_;
};

namespace detail {
// The events of every touch on a slider, built from three makers (each given the slider's value):
// per touch, the began event with the value at touch down; then, until the touch ends, the changed
// event of each new value, never two equal values in a row; then the ended event, once. A touch's
// events run to its end even when another touch begins. The slider is held weakly: a touch on a slider
// that is gone is empty, and values read from a gone slider are 0.
template <class T, class Began, class Changed, class Ended>
platform::reactive::Observable<T> touchStreams(
    const platform::ui::Slider* slider, Began makeBegan, Changed makeChanged, Ended makeEnded)
{
    using platform::reactive::Observable;
    if (slider == nullptr) {
        return Observable<T>::empty();
    }
    const QPointer<const platform::ui::Slider> weakSlider(slider);
    return slider->touchBegins().flatMap([weakSlider, makeBegan, makeChanged, makeEnded](float) {
        const platform::ui::Slider* touched = weakSlider.data();
        if (touched == nullptr) {
            return Observable<T>::empty();
        }
        const auto currentValue = [weakSlider] { return weakSlider ? weakSlider->currentValue() : 0.0F; };
        const Observable<float> touchEnds = touched->touchEnds();
        const Observable<T> began = Observable<T>::just(makeBegan(touched->currentValue()));
        const Observable<T> changes = touched->valueChanges()
                                          .map([currentValue](float) { return currentValue(); })
                                          .distinctUntilChanged()
                                          .map(makeChanged)
                                          .takeUntil(touchEnds);
        const Observable<T> end
            = touchEnds.take(1).map([currentValue, makeEnded](float) { return makeEnded(currentValue()); });
        return Observable<T>::merge({ began, changes, end });
    });
}
} // namespace detail

// The touch events of a slider (see detail::touchStreams for their order).
platform::reactive::Observable<SliderControlEvent> sliderControlEvents(const platform::ui::Slider* slider);

using SliderValueHandler = std::function<void(float)>;

// Delivers the slider's touch events to the handler of each kind; an empty handler skips its kind. The
// returned subscription belongs in the caller's dispose bag.
platform::reactive::Disposable controlEventObservable(const platform::ui::Slider* slider, SliderValueHandler onBegan,
    SliderValueHandler onChanged, SliderValueHandler onEnded);

// A mutation of a store: the model in, a result (the new model with its action, or nothing) out.
template <class Result, class Model> using ModelMutation = std::function<Result(const Model&)>;

// The mutations of a slider for a store: `onBegin` when a touch begins, `onChange(value)` for each new value
// while it lasts, `onEnd` once when it ends. Generic over the store's mutation type, so that it fits any
// store whose mutations are functions of the model.
template <class Result, class Model>
platform::reactive::Observable<ModelMutation<Result, Model>> bindSlider(const platform::ui::Slider* slider,
    ModelMutation<Result, Model> onBegin,
    std::type_identity_t<std::function<ModelMutation<Result, Model>(float)>> onChange,
    std::type_identity_t<ModelMutation<Result, Model>> onEnd)
{
    using M = ModelMutation<Result, Model>;
    return detail::touchStreams<M>(
        slider, [onBegin](float) { return onBegin; }, std::move(onChange), [onEnd](float) { return onEnd; });
}

// The same binding for a change written as one function of the slider value and the model.
template <class Result, class Model>
platform::reactive::Observable<ModelMutation<Result, Model>> bindSliderVariant(const platform::ui::Slider* slider,
    ModelMutation<Result, Model> onBegin, std::type_identity_t<std::function<Result(float, const Model&)>> onChange,
    std::type_identity_t<ModelMutation<Result, Model>> onEnd)
{
    using M = ModelMutation<Result, Model>;
    std::function<M(float)> change = [onChange = std::move(onChange)](float value) {
        return M([onChange, value](const Model& model) { return onChange(value, model); });
    };
    return bindSlider<Result, Model>(slider, std::move(onBegin), std::move(change), std::move(onEnd));
}

} // namespace common
