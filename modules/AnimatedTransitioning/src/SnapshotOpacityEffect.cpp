#include "SnapshotOpacityEffect.hpp"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace animated_transitioning {

SnapshotOpacityEffect::SnapshotOpacityEffect(QWidget* view)
    : QGraphicsOpacityEffect(view)
    , view_(view)
{
    // A child shown or hidden inside the view during the fade (a side hiding its copy of the element) is seen
    // through the application's filter, which also sees children added later.
    qApp->installEventFilter(this);
}

void SnapshotOpacityEffect::invalidateSnapshot()
{
    if (!snapshot_.isNull()) {
        snapshot_ = QPixmap();
        device_ = nullptr;
        update();
    }
}

void SnapshotOpacityEffect::draw(QPainter* painter)
{
    const double alpha = opacity();
    if (alpha >= 1 || drawsLive_) {
        drawSource(painter);
        return;
    }
    if (alpha <= 0) {
        return;
    }
    const QPaintDevice* device = painter->device();
    const QTransform transform = painter->worldTransform();
    if (snapshot_.isNull() || device != device_ || transform != transform_) {
        snapshot_ = sourcePixmap(Qt::DeviceCoordinates, &offset_, QGraphicsEffect::NoPad);
        device_ = device;
        transform_ = transform;
    }
    if (snapshot_.isNull()) {
        return;
    }
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->setOpacity(alpha);
    painter->drawPixmap(offset_, snapshot_);
    painter->restore();
}

void SnapshotOpacityEffect::sourceChanged(ChangeFlags flags)
{
    QGraphicsOpacityEffect::sourceChanged(flags);
    snapshot_ = QPixmap();
    device_ = nullptr;
}

bool SnapshotOpacityEffect::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        if (view_ && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == view_ || view_->isAncestorOf(widget)) {
                invalidateSnapshot();
            }
        }
        break;
    default:
        break;
    }
    return QGraphicsOpacityEffect::eventFilter(watched, event);
}

} // namespace animated_transitioning
