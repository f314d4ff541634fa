#include <ComposerView/OverlayView.hpp>

#include <platform/gpu/Application.hpp>

#include <QOpenGLWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace composer_view {

// The overlay's pixels. The canvas under it is a GPU view, so the window is composed on the GPU: a raster view
// above it would have the window's whole raster layer converted and uploaded on every repaint, however small;
// a GPU surface of its own is only composed.
class OverlayView::Surface final : public QOpenGLWidget {
public:
    explicit Surface(OverlayView& owner)
        : QOpenGLWidget(&owner)
        , owner_(owner)
    {
        // One sample per pixel: multisampling a window-sized surface on every repaint costs a software GPU more
        // than the whole raster overlay did, for handle edges that are only a little smoother.
        setFormat(platform::gpu::surfaceFormat());
        setAttribute(Qt::WA_AlwaysStackOnTop);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintGL() override
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (owner_.drawingDelegate) {
            painter.setRenderHint(QPainter::Antialiasing);
            owner_.drawingDelegate->drawView(owner_, painter);
        }
    }

private:
    OverlayView& owner_;
};

OverlayView::OverlayView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    surface_ = new Surface(*this);
    layout->addWidget(surface_);
}

void OverlayView::setNeedsDisplay()
{
    surface_->update();
}

} // namespace composer_view
