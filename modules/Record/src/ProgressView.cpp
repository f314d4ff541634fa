#include "Record/ProgressView.hpp"

#include <platform/ui/StandardColors.hpp>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace record {

ProgressView::ProgressView()
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ProgressView::setProgress(float progress)
{
    const float clamped = std::isnan(progress) ? 0.0F : std::clamp(progress, 0.0F, 1.0F);
    if (clamped != progress_) {
        progress_ = clamped;
        update();
    }
}

void ProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, (height() - barHeight) / 2.0, width(), barHeight);
    const qreal radius = barHeight / 2.0;
    QColor trackColour = palette().color(QPalette::WindowText);
    trackColour.setAlphaF(0.2F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColour);
    painter.drawRoundedRect(track, radius, radius);
    QRectF filled = track;
    filled.setWidth(track.width() * progress_);
    painter.setBrush(platform::ui::defaultTintColor());
    painter.drawRoundedRect(filled, radius, radius);
}

} // namespace record
