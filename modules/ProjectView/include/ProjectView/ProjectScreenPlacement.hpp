#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <optional>

namespace project_view {

// The playhead a loaded composition opens at: the stored one, lowered to the whole ticks of the duration when it
// lies beyond the end.
std::int64_t loadedPlayheadTick(double duration, std::int64_t playheadTick);

// How far (zero or negative) the screen moves up so that a field whose bottom edge lies at `fieldBottom` stays
// 12 points above a keyboard whose top edge lies at `keyboardTop` (both in window coordinates).
double keyboardAvoidanceOffset(double fieldBottom, double keyboardTop);

// Where the camera's point-of-interest frame goes: hidden, at a position in the canvas container, or nowhere
// because the mapped point is not a number (with the console line telling why).
struct PointOfInterestPlacement {
    enum class Kind { hidden, shown, notANumber };
    Kind kind = Kind::hidden;
    QPointF position;
    QString consoleLine;
};

// `point`: the camera's point of interest in the unit square of its image; `elementSize`: the camera layer's
// element size; `layerTransform`: the layer's transform at the playhead. The centre (0.5, 0.5) is the camera's
// own default and shows no frame.
PointOfInterestPlacement placePointOfInterest(
    QPointF point, QSizeF elementSize, const QTransform& layerTransform, const QTransform& canvasToView);

// The locked-focus label: its image and its centre in a canvas container `containerWidth` wide.
QString focusLockedImageName(bool supportsContinuousAutoFocus);
QPointF focusLockedLabelCentre(double containerWidth);

} // namespace project_view
