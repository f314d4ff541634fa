#include "CapInsetButton.hpp"

#include <qdrawutil.h>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace project_view {

CapInsetButton::CapInsetButton(QWidget* parent)
    : platform::ui::Button(parent)
{
}

void CapInsetButton::setBackgroundImage(const QImage& image, double capInset)
{
    background_ = image;
    capInset_ = capInset;
    update();
}

void CapInsetButton::paintEvent(QPaintEvent* event)
{
    if (!background_.isNull()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Whole points and pixels, rounded down so the stretched middle never vanishes.
        const int target = static_cast<int>(std::floor(capInset_));
        const int source = static_cast<int>(std::floor(capInset_ * background_.devicePixelRatio()));
        const QPixmap pixmap = QPixmap::fromImage(background_);
        qDrawBorderPixmap(&painter, rect(), QMargins(target, target, target, target), pixmap, pixmap.rect(),
            QMargins(source, source, source, source));
    }
    platform::ui::Button::paintEvent(event);
}

} // namespace project_view
