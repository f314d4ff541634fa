#pragma once

#include <QPointF>

#include <vector>

namespace composer_tools {

// The stamp of a brush stroke in mask pixels: its diameter, the spacing of stamps along the path, how many
// stamps cover one diameter, and the opacity of one stamp so that that many reach the chosen opacity.
struct MaskBrushMetrics {
    int diameter = 1;
    double brushStep = 0.5;
    double stampsPerDiameter = 1;
    float stampOpacity = 1;

    // `size` in view points; `viewPointsPerPixel` the view's scale over the mask.
    static MaskBrushMetrics make(double size, double viewPointsPerPixel, double opacity);
};

// Where a stroke has got to: stamps stand `brushStep` apart along the whole path, across touch events; the
// touch-down point itself gets none.
struct MaskBrushPath {
    QPointF currPoint;
    // The length of path covered since the last stamp.
    double remainder = 0;

    // The centres of the stamps on the way to `to`, in order; the path then stands at `to`.
    std::vector<QPointF> stamping(QPointF to, double brushStep);
};

} // namespace composer_tools
