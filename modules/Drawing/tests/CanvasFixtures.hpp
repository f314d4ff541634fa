#pragma once

#include <Common/CanvasTransformProvider.hpp>

#include <Graphics/DrawingElement.hpp>

#include <Model/Shape.hpp>

#include <cmath>

namespace drawing_test {

// A canvas whose view shows canvas points scaled by `scale` about the canvas origin, then moved by `offset`.
class FixedCanvas : public common::CanvasTransformProvider {
public:
    explicit FixedCanvas(double scale = 1, QPointF offset = {})
        : canvasToView_(QTransform::fromScale(scale, scale) * QTransform::fromTranslate(offset.x(), offset.y()))
    {
    }

    QTransform viewToCanvasTransform() const override { return canvasToView_.inverted(); }
    QTransform canvasToViewTransform() const override { return canvasToView_; }
    QTransform canvasToViewToRendererTransform() const override { return canvasToView_; }

private:
    QTransform canvasToView_;
};

// Whether every node point and handle of the shape is a finite number.
inline bool isFiniteShape(const model::Shape& shape)
{
    for (const auto& path : shape.paths) {
        for (const auto& node : path.nodes) {
            for (const auto& point : { std::optional(node.point), node.inHandle, node.outHandle }) {
                if (point && (!std::isfinite(point->x) || !std::isfinite(point->y))) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace drawing_test
