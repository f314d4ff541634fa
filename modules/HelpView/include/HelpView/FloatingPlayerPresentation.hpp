#pragma once

#include <platform/ui/ViewController.hpp>

#include <functional>
#include <memory>

namespace help_view {

// Presents from `presenter`; once presented, runs the caller's completion, then brings the floating tutorial
// player, if there is one, to the front so that it stays above sheets, alerts and panels.
void presentRaisingFloatingPlayer(platform::ui::ViewController& presenter,
    const std::shared_ptr<platform::ui::ViewController>& controller, bool animated,
    std::function<void()> completion = {});

} // namespace help_view
