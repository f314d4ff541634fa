#pragma once

#include <QPainter>
#include <QWidget>

namespace drawing {

// A view's custom drawing, done by whoever the view names.
class ViewDrawingDelegate {
public:
    virtual ~ViewDrawingDelegate() = default;
    virtual void draw(QWidget& view, QPainter& painter) = 0;
};

// The see-through view on top of the drawing canvas that the tools draw their handles and guides in. It draws
// nothing without a delegate; the canvas that owns it is its delegate until the editor closes.
class OverlayView final : public QWidget {
    Q_OBJECT

public:
    explicit OverlayView(QWidget* parent = nullptr);

    [[nodiscard]] ViewDrawingDelegate* drawingDelegate() const { return drawingDelegate_; }
    // Not owned: the delegate outlives the view or clears itself first.
    void setDrawingDelegate(ViewDrawingDelegate* delegate) { drawingDelegate_ = delegate; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ViewDrawingDelegate* drawingDelegate_ = nullptr;
};

} // namespace drawing
