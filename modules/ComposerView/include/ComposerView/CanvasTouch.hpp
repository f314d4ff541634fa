#pragma once

#include <ComposerView/TouchEvent.hpp>

#include <Common/CanvasTransformProvider.hpp>

#include <memory>

namespace composer_view {

// One touch event for the transform tool, with the canvas manager that knows the canvas's coordinate spaces
// (none once the manager is gone).
struct CanvasTouch {
    std::vector<QPointF> locations;
    double timestamp = 0;
    bool touchSetChanged = false;
    std::optional<TouchEventGesture> gesture;
    std::optional<platform::ui::Touch> stylusTouch;
    std::shared_ptr<const common::CanvasTransformProvider> transformProvider;
};

} // namespace composer_view
