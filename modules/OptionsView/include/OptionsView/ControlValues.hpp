#pragma once

#include <platform/reactive/Observable.hpp>
#include <platform/ui/SegmentedControl.hpp>
#include <platform/ui/Switch.hpp>
#include <platform/ui/TextField.hpp>

#include <QString>

// The values of a control as the settings screens bind them: the value the control has when a subscriber
// arrives, then every value the user gives it. The control is held weakly; its destruction ends the stream.
namespace options_view {

[[nodiscard]] platform::reactive::Observable<int> selectedIndexValues(platform::ui::SegmentedControl* control);
[[nodiscard]] platform::reactive::Observable<bool> switchValues(platform::ui::Switch* control);
[[nodiscard]] platform::reactive::Observable<QString> textValues(platform::ui::TextField* control);

} // namespace options_view
