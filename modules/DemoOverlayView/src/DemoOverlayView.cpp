#include <DemoOverlayView/DemoOverlayView.hpp>

#include <platform/ui/KeyWindow.hpp>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

namespace demo_overlay_view {

namespace {

// The overlay on screen; it lives in its window's view tree, which owns it.
QPointer<DemoOverlayView>& shownOverlay()
{
    static QPointer<DemoOverlayView> overlay;
    return overlay;
}

// One circle: red ring, half-transparent black inside, centred on the widget.
class TouchCircle final : public QWidget {
public:
    explicit TouchCircle(QWidget* parent)
        : QWidget(parent)
    {
        const int side = static_cast<int>(DemoOverlayView::circleDiameter + DemoOverlayView::lineWidth);
        resize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        QWidget::hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::red, DemoOverlayView::lineWidth));
        painter.setBrush(QColor(0, 0, 0, 128));
        const double r = DemoOverlayView::circleDiameter / 2;
        painter.drawEllipse(QPointF(width() / 2.0, height() / 2.0), r, r);
    }
};

} // namespace

DemoOverlayView::DemoOverlayView(QWidget* parent)
    : QWidget(parent)
    , touchLayers_(makeTouchLayers(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    if (qApp != nullptr) {
        qApp->installEventFilter(this);
    }
}

std::array<QWidget*, DemoOverlayView::touchLayerCount> DemoOverlayView::makeTouchLayers(QWidget* parent)
{
    std::array<QWidget*, touchLayerCount> layers {};
    for (QWidget*& layer : layers) {
        layer = new TouchCircle(parent);
    }
    return layers;
}

DemoOverlayView* DemoOverlayView::current()
{
    return shownOverlay().data();
}

void DemoOverlayView::show()
{
    if (shownOverlay()) {
        return;
    }
    QWidget* window = platform::ui::keyWindow();
    if (window == nullptr) {
        return;
    }
    auto* overlay = new DemoOverlayView(window);
    overlay->setGeometry(window->rect());
    overlay->QWidget::show();
    overlay->raise();
    shownOverlay() = overlay;
}

void DemoOverlayView::hide()
{
    QPointer<DemoOverlayView> overlay = shownOverlay();
    shownOverlay().clear();
    if (overlay) {
        overlay->setParent(nullptr);
        overlay->deleteLater();
    }
}

void DemoOverlayView::bringToFront()
{
    if (DemoOverlayView* overlay = current()) {
        overlay->raise();
    }
}

void DemoOverlayView::setTouchLocations(std::vector<QPointF> locations)
{
    touchLocations_ = std::move(locations);
    updateTouchLayers();
}

void DemoOverlayView::updateTouchLayers()
{
    for (std::size_t i = 0; i < touchLayers_.size(); ++i) {
        QWidget* layer = touchLayers_[i];
        if (i < touchLocations_.size()) {
            const QPointF centre = touchLocations_[i];
            layer->move(qRound(centre.x() - layer->width() / 2.0), qRound(centre.y() - layer->height() / 2.0));
            layer->show();
            layer->raise();
        } else {
            layer->QWidget::hide();
        }
    }
}

bool DemoOverlayView::eventFilter(QObject* watched, QEvent* event)
{
    // The window's size changes carry the overlay along.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    followPointer(event);
    return QWidget::eventFilter(watched, event);
}

// The desktop's fingers: the pointer while a button is held, and the points of a touch screen.
void DemoOverlayView::followPointer(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->source() != Qt::MouseEventNotSynthesized) {
            return;
        }
        if (mouse->buttons() == Qt::NoButton) {
            if (event->type() == QEvent::MouseButtonRelease && !touchLocations_.empty()) {
                setTouchLocations({});
            }
            return;
        }
        setTouchLocations({ mapFromGlobal(mouse->globalPosition()) });
        return;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        const auto* touch = static_cast<QTouchEvent*>(event);
        std::vector<QPointF> points;
        for (const QEventPoint& point : touch->points()) {
            if (point.state() != QEventPoint::Released) {
                points.push_back(mapFromGlobal(point.globalPosition()));
            }
        }
        if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel) {
            points.clear();
        }
        setTouchLocations(std::move(points));
        return;
    }
    default:
        return;
    }
}

} // namespace demo_overlay_view
