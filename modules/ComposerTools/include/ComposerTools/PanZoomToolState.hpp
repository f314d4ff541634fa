#pragma once

#include <ComposerTools/CanvasTransforms.hpp>
#include <ComposerTools/ControllerStore.hpp>

#include <platform/ui/GestureRecognizer.hpp>

#include <QPointF>

namespace composer_tools {

// A pinch or pan of the canvas under way, kept in the store's scratch from its start to its end.
struct PanZoomToolState {
    ControllerDocument document;
    double renderScale = 1;
    bool isMirrored = false;
    QPointF startViewPoint;
    QPointF startCanvasPoint;
    QPointF startViewCenter;
    double startViewScale = 1;
    // The view point that shows the view centre.
    QPointF viewOffset;
};

// One event of the canvas's pan-zoom recognizer as a store reducer: the canvas point under the fingers at the
// start stays under them; the zoom has no limits. Nothing for a change without a pinch in the scratch or for
// states other than began, changed, ended and cancelled.
[[nodiscard]] ControllerMutation panZoomReducer(platform::ui::GestureState state, QPointF location, double scale,
    const CanvasTransforms& transforms, bool isMirrored);

} // namespace composer_tools
