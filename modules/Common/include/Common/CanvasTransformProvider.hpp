#pragma once

#include <QTransform>

namespace common {

// What a canvas tells its tools about its coordinate spaces. Implemented by the canvases and the canvas
// manager, which are objects with identity; tools hold them by reference.
class CanvasTransformProvider {
public:
    virtual ~CanvasTransformProvider() = default;

    // View coordinates to canvas coordinates.
    virtual QTransform viewToCanvasTransform() const = 0;
    // Canvas coordinates to view coordinates.
    virtual QTransform canvasToViewTransform() const = 0;
    // Canvas coordinates, through the view, to the renderer's coordinates.
    virtual QTransform canvasToViewToRendererTransform() const = 0;

protected:
    CanvasTransformProvider() = default;
    CanvasTransformProvider(const CanvasTransformProvider&) = default;
    CanvasTransformProvider& operator=(const CanvasTransformProvider&) = default;
};

} // namespace common
