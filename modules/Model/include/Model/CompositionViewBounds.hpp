#pragma once

#include <Model/Composition.hpp>
#include <Model/CompositionDocument.hpp>

#include <QPointF>

#include <cmath>

namespace model {

// The views of a project its editor can show. The editor's zoom keeps to them, and a project stored with a view
// outside them opens at the default view: the view is only where the editor last looked, not content.
struct CompositionViewBounds {
    // The farthest the editor zooms out: the canvas a twentieth of the size that fits the view, with room around it
    // for layers moved off it. Further out the canvas shrinks to nothing, and the view centre, which moves by the
    // inverse of the scale, overflows.
    static constexpr double smallestScale = 0.05;
    static constexpr double largestScale = CompositionDocument::largestViewScale;
    // A view centre farther out than this shows no canvas even at the smallest scale.
    static constexpr double farthestCenter = Composition::largestCanvasSide / smallestScale;

    static constexpr double defaultScale = 1;
    static constexpr QPointF defaultCenter { 0, 0 };

    // False for a scale or a centre that is not a number.
    [[nodiscard]] static bool contains(const QPointF& center, double scale)
    {
        const auto isNear = [](double at) { return std::abs(at) <= farthestCenter; };
        return scale >= smallestScale && scale <= largestScale && isNear(center.x()) && isNear(center.y());
    }
};

} // namespace model
