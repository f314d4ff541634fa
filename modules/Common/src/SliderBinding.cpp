#include <Common/SliderBinding.hpp>

namespace common {

platform::reactive::Observable<SliderControlEvent> sliderControlEvents(const platform::ui::Slider* slider)
{
    return detail::touchStreams<SliderControlEvent>(
        slider, &SliderControlEvent::began, &SliderControlEvent::changed, &SliderControlEvent::ended);
}

platform::reactive::Disposable controlEventObservable(const platform::ui::Slider* slider, SliderValueHandler onBegan,
    SliderValueHandler onChanged, SliderValueHandler onEnded)
{
    return sliderControlEvents(slider).subscribe([onBegan = std::move(onBegan), onChanged = std::move(onChanged),
                                                     onEnded = std::move(onEnded)](const SliderControlEvent& event) {
        const SliderValueHandler* handler = nullptr;
        switch (event.kind()) {
        case SliderControlEvent::Kind::began:
            handler = &onBegan;
            break;
        case SliderControlEvent::Kind::changed:
            handler = &onChanged;
            break;
        case SliderControlEvent::Kind::ended:
            handler = &onEnded;
            break;
        }
        if (handler != nullptr && *handler) {
            (*handler)(event.value());
        }
    });
}

} // namespace common
