#include "CaptureButton.hpp"

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QPainter>

namespace composer_view {

CaptureButton::CaptureButton(QWidget* parent)
    : platform::ui::Button(parent)
{
    setTitleColor(Qt::white);
    QFont font = platform::ui::systemFont(14);
    font.setWeight(QFont::DemiBold);
    setFont(font);
}

void CaptureButton::setBackgroundImage(const QString& name)
{
    backgroundName_ = name;
    background_ = platform::ui::namedImage(name);
    update();
}

void CaptureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!background_.isNull()) {
        painter.drawImage(rect(), background_);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), height() / 2.0, height() / 2.0);
    }
    painter.setPen(isEnabled() ? titleColor() : palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace composer_view
