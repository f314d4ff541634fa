#include "SnapshotFade.hpp"

#include <QEvent>
#include <QPainter>

namespace help_view {

SnapshotFade::SnapshotFade(QWidget* target, QPixmap picture)
    : QWidget(target->parentWidget())
    , target_(target)
    , picture_(std::move(picture))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(target->geometry());
    target->installEventFilter(this);
}

platform::ui::Animation SnapshotFade::run(
    QWidget* target, double from, double to, int milliseconds, std::function<void(bool)> finished)
{
    // grab() draws the widget as it looks when shown, also while it is hidden.
    QPixmap picture = target->grab();
    auto* overlay = new SnapshotFade(target, std::move(picture));
    overlay->opacity_ = from;
    overlay->show();
    overlay->raise();
    target->hide();
    QPointer<SnapshotFade> guard(overlay);
    QPointer<QWidget> widget(target);
    platform::ui::Timing timing;
    timing.duration = std::chrono::milliseconds(milliseconds);
    return platform::ui::Animator::animate(
        timing,
        [guard, from, to](double progress) {
            if (guard) {
                guard->opacity_ = from + (to - from) * progress;
                guard->update();
            }
        },
        [guard, widget, to, finished = std::move(finished)](bool done) {
            if (done && widget && to > 0) {
                widget->show();
            }
            if (guard) {
                guard->deleteLater();
                guard->hide();
            }
            if (finished) {
                finished(done);
            }
        },
        target);
}

void SnapshotFade::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.drawPixmap(rect(), picture_);
}

bool SnapshotFade::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        setGeometry(target_->geometry());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace help_view
