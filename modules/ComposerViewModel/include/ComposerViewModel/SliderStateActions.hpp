#pragma once

#include <ComposerViewModel/State.hpp>

#include <Common/SliderBinding.hpp>

#include <platform/reactive/Observable.hpp>
#include <platform/ui/Slider.hpp>

#include <functional>
#include <type_traits>

namespace composer_view_model {

// One touch of a slider as state actions: `began` at touch down, `changed` for each new value while the
// finger moves (never the same value twice in a row), `ended` when it lifts or the touch is cancelled. The
// slider is held weakly.
template <class D, MutationProtocol M>
[[nodiscard]] platform::reactive::Observable<StateAction<D, M>> sliderStateActions(const platform::ui::Slider* slider,
    StateAction<D, M> began, std::type_identity_t<std::function<StateAction<D, M>(float)>> changed,
    std::type_identity_t<StateAction<D, M>> ended)
{
    return common::detail::touchStreams<StateAction<D, M>>(
        slider, [began](float) { return began; }, std::move(changed), [ended](float) { return ended; });
}

} // namespace composer_view_model
