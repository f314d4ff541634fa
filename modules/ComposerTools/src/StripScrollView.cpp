#include <ComposerTools/StripScrollView.hpp>

#include <QWheelEvent>

#include <algorithm>

namespace composer_tools {

using platform::ui::GestureState;
using platform::ui::ScrollEvent;

namespace {

constexpr int wheelPauseMilliseconds = 150;

} // namespace

StripScrollView::StripScrollView(QWidget* parent)
    : QWidget(parent)
    , content_(new QWidget(this))
{
    pan_.attach(this);
    connect(&pan_, &platform::ui::GestureRecognizer::action, this,
        [this](GestureState state) { platform::ui::trackPan(model_, state, pan_.location(this)); });
    modelEvents_ = model_.events().subscribe([this](const ScrollEvent& event) {
        if (event.kind == ScrollEvent::Kind::didScroll) {
            placeContent();
        }
        events_.onNext(event);
    });
    wheelEnd_.setSingleShot(true);
    wheelEnd_.setInterval(wheelPauseMilliseconds);
    connect(&wheelEnd_, &QTimer::timeout, this, [this] {
        ScrollEvent end;
        end.kind = ScrollEvent::Kind::didEndDragging;
        end.contentOffset = model_.contentOffset();
        end.willDecelerate = false;
        events_.onNext(end);
    });
}

StripScrollView::~StripScrollView()
{
    modelEvents_.dispose();
}

void StripScrollView::setContentSize(const QSizeF& size)
{
    model_.setContentSize(size);
    placeContent();
}

void StripScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    model_.setViewportSize(QSizeF(size()));
    placeContent();
}

void StripScrollView::wheelEvent(QWheelEvent* event)
{
    // A notch is 120 units; a trackpad reports pixels.
    const QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 120.0 * 48.0
                                                       : QPointF(event->pixelDelta());
    const double along = delta.x() != 0 ? delta.x() : delta.y();
    const QPointF low = model_.minimumOffset();
    const QPointF high = model_.maximumOffset();
    QPointF offset = model_.contentOffset();
    offset.setX(std::clamp(offset.x() - along, low.x(), std::max(low.x(), high.x())));
    isWheelScrolling_ = true;
    model_.setContentOffset(offset, false);
    isWheelScrolling_ = false;
    wheelEnd_.start();
    event->accept();
}

void StripScrollView::placeContent()
{
    const QSizeF size = model_.contentSize();
    content_->setGeometry(QRectF(-model_.contentOffset(), size).toAlignedRect());
    content_->resize(qMax(1, qRound(size.width())), qMax(height(), qRound(size.height())));
}

} // namespace composer_tools
