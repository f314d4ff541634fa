#include <ComposerView/TimelineStripView.hpp>

#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

namespace composer_view {

using platform::ui::GestureState;

TimelineStripView::TimelineStripView(QWidget* parent)
    : QWidget(parent)
    , content_(new QWidget(this))
{
    setFocusPolicy(Qt::ClickFocus);
    pan_.attach(this);
    connect(&pan_, &platform::ui::GestureRecognizer::action, this,
        [this](GestureState state) { platform::ui::trackPan(model_, state, pan_.location(this)); });
    events_ = model_.events().subscribe([this](const platform::ui::ScrollEvent& event) {
        if (event.kind == platform::ui::ScrollEvent::Kind::didScroll) {
            placeContent();
        }
    });
}

TimelineStripView::~TimelineStripView()
{
    events_.dispose();
}

void TimelineStripView::setScrollEnabled(bool enabled)
{
    isScrollEnabled_ = enabled;
    pan_.setEnabled(enabled);
}

void TimelineStripView::setContentSize(const QSizeF& size)
{
    model_.setContentSize(size);
    placeContent();
}

void TimelineStripView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    model_.setViewportSize(QSizeF(size()));
    placeContent();
}

void TimelineStripView::wheelEvent(QWheelEvent* event)
{
    if (!isScrollEnabled_) {
        return;
    }
    // A notch is 120 units; a trackpad reports pixels.
    QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 120.0 * 48.0 : QPointF(event->pixelDelta());
    const bool rows = event->modifiers().testFlag(Qt::ShiftModifier);
    const double along = rows ? delta.y() + delta.x() : (delta.x() != 0 ? delta.x() : delta.y());
    QPointF offset = model_.contentOffset();
    if (rows) {
        offset.ry() -= along;
    } else {
        offset.rx() -= along;
    }
    const QPointF low = model_.minimumOffset();
    const QPointF high = model_.maximumOffset();
    offset.setX(std::clamp(offset.x(), low.x(), std::max(low.x(), high.x())));
    offset.setY(std::clamp(offset.y(), low.y(), std::max(low.y(), high.y())));
    isWheelScrolling_ = true;
    model_.setContentOffset(offset, false);
    isWheelScrolling_ = false;
    event->accept();
    emit wheelScrolled();
}

void TimelineStripView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TimelineStripView::setContentShift(double shift)
{
    contentShift_ = shift;
    placeContent();
}

void TimelineStripView::placeContent()
{
    const QSizeF size = model_.contentSize();
    const QPointF offset = model_.contentOffset();
    content_->setGeometry(QRectF(QPointF(contentShift_, 0) - offset, size).toAlignedRect());
    content_->resize(qMax(1, qRound(size.width())), qMax(height(), qRound(size.height())));
}

} // namespace composer_view
