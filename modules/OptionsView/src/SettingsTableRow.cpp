#include <OptionsView/SettingsTableRow.hpp>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace options_view {

SettingsTableRow::SettingsTableRow(QWidget* parent)
    : QFrame(parent)
    , content_(new QHBoxLayout(this))
{
    content_->setContentsMargins(16, 4, accessoryWidth + 8, 4);
    content_->setSpacing(8);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

QLabel* SettingsTableRow::addTitle(const QString& text)
{
    auto* title = new QLabel(text);
    content_->addWidget(title, 1);
    return title;
}

QLabel* SettingsTableRow::addDetail()
{
    auto* detail = new QLabel;
    detail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette muted = detail->palette();
    QColor text = muted.color(QPalette::WindowText);
    text.setAlphaF(0.55F);
    // The disabled look stays the style's.
    muted.setColor(QPalette::Active, QPalette::WindowText, text);
    muted.setColor(QPalette::Inactive, QPalette::WindowText, text);
    detail->setPalette(muted);
    content_->addWidget(detail);
    return detail;
}

void SettingsTableRow::addTrailing(QWidget* control)
{
    content_->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
}

void SettingsTableRow::setAccessory(Accessory accessory)
{
    accessory_ = accessory;
    update();
}

void SettingsTableRow::setSelectable(bool selectable)
{
    selectable_ = selectable;
    if (!selectable) {
        setHighlighted(false);
    }
}

void SettingsTableRow::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    update();
}

void SettingsTableRow::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (highlighted_ || (hasFocus() && selectable_)) {
        QColor highlight = palette().color(QPalette::Highlight);
        highlight.setAlphaF(highlighted_ ? 0.25F : 0.12F);
        painter.fillRect(rect(), highlight);
    }
    QColor separator = palette().color(QPalette::Text);
    separator.setAlphaF(0.12F);
    painter.fillRect(QRect(16, height() - 1, width() - 16, 1), separator);

    const QPointF centre(width() - accessoryWidth / 2.0 - 4, height() / 2.0);
    QPainterPath mark;
    QColor colour;
    switch (accessory_) {
    case Accessory::none:
        return;
    case Accessory::disclosureIndicator:
        mark.moveTo(centre + QPointF(-3, -6));
        mark.lineTo(centre + QPointF(3, 0));
        mark.lineTo(centre + QPointF(-3, 6));
        colour = palette().color(QPalette::Text);
        colour.setAlphaF(0.4F);
        break;
    case Accessory::checkmark:
        mark.moveTo(centre + QPointF(-6, 0));
        mark.lineTo(centre + QPointF(-2, 5));
        mark.lineTo(centre + QPointF(6, -6));
        colour = palette().color(QPalette::Highlight);
        break;
    }
    painter.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(mark);
}

void SettingsTableRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !selectable_ || !isEnabled()) {
        QFrame::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    setHighlighted(true);
    event->accept();
}

void SettingsTableRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    event->accept();
    if (rect().contains(event->position().toPoint())) {
        emit chosen();
    } else {
        setHighlighted(false);
    }
}

void SettingsTableRow::keyPressEvent(QKeyEvent* event)
{
    const bool choose = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (choose && selectable_ && isEnabled() && event->modifiers() == Qt::NoModifier) {
        setHighlighted(true);
        emit chosen();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void SettingsTableRow::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    update();
}

void SettingsTableRow::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    update();
}

} // namespace options_view
