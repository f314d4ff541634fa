#pragma once

#include <QSizeF>

namespace project_view::scrubber_geometry {

// One cell spans one second of composition time.
inline constexpr QSizeF itemSize { 96, 60 };
inline constexpr double cursorWidth = 2;

// Cells enough to reach one screen side (`screenLongerSide`) past the end of `duration` ticks.
int cellCount(double duration, double screenLongerSide);
// The width of the time range in points.
double contentWidth(double duration);
// The horizontal content insets that put tick 0 and tick `duration` under a cursor in the middle of a strip
// `stripWidth` wide.
double leftInset(double stripWidth);
double rightInset(double stripWidth, double contentWidth, int cellCount);
// The tick under the cursor for a content offset, clamped to 0 ... duration.
double tickAt(double contentOffsetX, double leftInset, double duration);
// The content offset that puts `tick` under the cursor.
double offsetFor(double tick, double leftInset);

} // namespace project_view::scrubber_geometry
