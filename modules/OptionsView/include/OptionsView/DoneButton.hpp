#pragma once

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/ViewController.hpp>

namespace options_view {

// Puts a new Done button at the trailing end of the screen's bar, in place of what was there, unless the
// screen shows in a popover with an arrow (a click outside closes that). The button dismisses the
// presentation that holds the screen; Escape anywhere in the screen clicks it. Returns the button, or none in
// an arrowed popover (any earlier button then stays).
platform::ui::Button* installDoneButton(platform::ui::ViewController& screen, platform::reactive::DisposeBag& bag);

// The Done button the screen shows, if any.
[[nodiscard]] platform::ui::Button* doneButton(const platform::ui::ViewController& screen);

} // namespace options_view
