#include <platform/ui/Switch.hpp>

#include <platform/ui/SignalStream.hpp>
#include <platform/ui/StandardColors.hpp>

#include <QPainter>
#include <QPainterPath>

namespace platform::ui {

Switch::Switch(QWidget* parent)
    : QAbstractButton(parent)
    , onColor_(defaultTintColor())
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

reactive::Observable<bool> Switch::toggles() const
{
    return signalStream<bool>(this, &QAbstractButton::clicked, [](bool checked) { return checked; });
}

void Switch::setOnColor(const QColor& color)
{
    onColor_ = color;
    update();
}

QSize Switch::sizeHint() const
{
    return { 51, 31 };
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const QPalette& colors = palette();
    const QColor trackColor = isChecked() ? onColor_ : colors.color(QPalette::Mid);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? trackColor : trackColor.lighter(130));
    painter.drawRoundedRect(track, radius, radius);

    const qreal inset = 2;
    const qreal knobDiameter = track.height() - 2 * inset;
    const qreal knobX = isChecked() ? track.right() - inset - knobDiameter : track.left() + inset;
    painter.setBrush(colors.color(QPalette::Base));
    painter.drawEllipse(QRectF(knobX, track.top() + inset, knobDiameter, knobDiameter));

    if (hasFocus()) {
        painter.setPen(QPen(colors.color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius + 1, radius + 1);
    }
}

} // namespace platform::ui
