#pragma once

#include <QSizeF>
#include <QTransform>

namespace animated_transitioning {

// One end of a flight: translation, rotation (radians) and scale, applied scale first.
struct TransitionPlacement {
    double translationX = 0;
    double translationY = 0;
    double rotation = 0;
    double scaleX = 1;
    double scaleY = 1;

    [[nodiscard]] QTransform transform() const;
};

// Both ends of a flight, fixed when it starts. The rotation takes the shorter way round, and a start that is
// mirrored stays mirrored all the way (only the start's mirroring counts).
struct TransitionPlacements {
    TransitionPlacement start;
    TransitionPlacement end;

    [[nodiscard]] static TransitionPlacements between(const QTransform& from, const QTransform& to);
    // Each value interpolated linearly; t is not clamped.
    [[nodiscard]] TransitionPlacement at(double t) const;
};

// View points onto normalised device coordinates: the top-left corner to (−1, 1), the bottom-right to (1, −1).
[[nodiscard]] QTransform viewToRendererTransform(const QSizeF& size);

} // namespace animated_transitioning
