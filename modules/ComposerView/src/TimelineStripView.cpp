#include <ComposerView/TimelineStripView.hpp>

#include <platform/ui/StripScroller.hpp>

#include <QApplication>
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
    wheelEnd_.setSingleShot(true);
    wheelEnd_.setInterval(platform::ui::wheelPauseMilliseconds);
    connect(&wheelEnd_, &QTimer::timeout, this, &TimelineStripView::endWheelScroll);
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
    const QPointF delta = platform::ui::wheelScrollDelta(*event);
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
    if (!isInWheelScroll_) {
        isInWheelScroll_ = true;
        // Whatever the user does next ends the scroll first, so that its state never joins the scroll's.
        qApp->installEventFilter(this);
    }
    isWheelScrolling_ = true;
    model_.setContentOffset(offset, false);
    isWheelScrolling_ = false;
    wheelEnd_.start();
    event->accept();
}

void TimelineStripView::endWheelScroll()
{
    if (!isInWheelScroll_) {
        return;
    }
    isInWheelScroll_ = false;
    wheelEnd_.stop();
    qApp->removeEventFilter(this);
    emit wheelScrollEnded();
}

bool TimelineStripView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        endWheelScroll();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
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
