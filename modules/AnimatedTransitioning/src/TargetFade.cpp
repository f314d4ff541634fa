#include "TargetFade.hpp"

#include "ComposerAnimatedTransitioningView.hpp"

#include <QApplication>
#include <QEvent>

namespace animated_transitioning {

TargetFade::TargetFade(QWidget* view, ComposerAnimatedTransitioningView* flyingView)
    : view_(view)
    , flyingView_(flyingView)
{
    if (!view_) {
        return;
    }
    effect_ = new SnapshotOpacityEffect(view_);
    effect_->setOpacity(1);
    view_->setGraphicsEffect(effect_); // the view owns it
    if (flyingView_) {
        qApp->installEventFilter(this);
    }
}

TargetFade::~TargetFade()
{
    if (view_ && effect_ && view_->graphicsEffect() == effect_) {
        view_->setGraphicsEffect(nullptr);
    }
}

bool TargetFade::isDrawnByFlyingView() const { return flyingView_ && flyingView_->hasBackdrop(); }

void TargetFade::setAlpha(double alpha)
{
    alpha_ = alpha;
    if (flyingView_) {
        updateBackdrop();
        flyingView_->setBackdropOpacity(alpha);
    }
    if (effect_ && !backdropShown_) {
        effect_->setOpacity(alpha);
    }
}

void TargetFade::frameDrawn()
{
    if (backdropShown_ || !effect_ || !isDrawnByFlyingView()) {
        return;
    }
    // In the same turn as the flying view's frame, so that no window update shows both or neither.
    backdropShown_ = true;
    effect_->setOpacity(0);
}

void TargetFade::updateBackdrop()
{
    if (!needsPicture_ || !view_ || !flyingView_ || !effect_) {
        return;
    }
    needsPicture_ = false;
    // The picture is of the widgets themselves, not of how the effect draws them now.
    const qreal ratio = view_->devicePixelRatioF();
    const QSize pixels = (QSizeF(view_->size()) * ratio).toSize();
    if (picture_.size() != pixels) {
        picture_ = QImage(pixels, QImage::Format_RGBA8888_Premultiplied);
        picture_.setDevicePixelRatio(ratio);
    }
    picture_.fill(Qt::transparent);
    effect_->setDrawsLive(true);
    view_->render(&picture_, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    effect_->setDrawsLive(false);
    const QRect frame(flyingView_->mapFromGlobal(view_->mapToGlobal(QPoint(0, 0))), view_->size());
    flyingView_->setBackdrop(picture_, frame);
    if (!flyingView_->hasBackdrop() && backdropShown_) {
        // No picture after all: the widgets fade themselves again.
        backdropShown_ = false;
        effect_->setOpacity(alpha_);
    }
}

bool TargetFade::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && view_ && watched->isWidgetType() && watched != view_
        && view_->isAncestorOf(static_cast<QWidget*>(watched))) {
        needsPicture_ = true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace animated_transitioning
