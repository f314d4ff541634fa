#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QPainter;

namespace metal_globals {
class RenderableMTKView;
}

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

// The layer above the canvas's picture on which the delegate draws the transform tool's box and handles. It has no
// pixels of its own: while it is shown, the drawing is painted into each frame of the canvas's GPU view, over the
// picture, so widgets placed over the canvas stay above it. It takes no mouse events.
class OverlayView : public QWidget {
    Q_OBJECT

public:
    explicit OverlayView(QWidget* parent = nullptr);
    ~OverlayView() override;

    std::shared_ptr<ViewDrawingDelegate> drawingDelegate;

    // The GPU view whose frames the drawing goes into (none: it is drawn nowhere).
    void setCanvasView(metal_globals::RenderableMTKView* canvasView);
    // Asks the delegate to draw again; the canvas's picture is not drawn again for it.
    void setNeedsDisplay();

    void setVisible(bool visible) override;

private:
    // Installs the drawing on the canvas view while shown, removes it while hidden.
    void updateCanvasOverlay();
    void paint(QPainter& painter);

    QPointer<metal_globals::RenderableMTKView> canvasView_;
};

} // namespace composer_view
