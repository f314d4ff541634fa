#pragma once

#include <QWidget>

#include <memory>

class QPainter;

namespace composer_view {

// Draws into a view on its behalf.
class ViewDrawingDelegate {
public:
    virtual ~ViewDrawingDelegate() = default;
    virtual void drawView(QWidget& view, QPainter& painter) = 0;
};

// What keeps a canvas's transforms; the canvas manager while it is enabled.
class TransformUpdater {
public:
    virtual ~TransformUpdater() = default;
    virtual void setNeedsUpdateTransforms() = 0;
};

// The see-through view above the canvas's picture; its delegate draws the transform tool's box and handles, on a
// surface of the GPU's.
class OverlayView : public QWidget {
    Q_OBJECT

public:
    explicit OverlayView(QWidget* parent = nullptr);

    std::shared_ptr<ViewDrawingDelegate> drawingDelegate;

    // Asks the delegate to draw again.
    void setNeedsDisplay();

private:
    class Surface;
    Surface* surface_ = nullptr;
};

} // namespace composer_view
