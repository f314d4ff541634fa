#include "BrushSizeSampleView.hpp"

#include <Common/Constants.hpp>

#include <platform/ui/Appearance.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QPainter>
#include <QPainterPath>

namespace drawing {

namespace {

const QColor systemGrey(142, 142, 147);

} // namespace

BrushSizeSampleView::BrushSizeSampleView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BrushSizeSampleView::update(double brushSize, const std::optional<model::Color>& color)
{
    brushSize_ = brushSize;
    if (!color) {
        dotBrush_ = platform::ui::appearanceOf(palette()) == platform::ui::Appearance::light
            ? common::Constants::lightGreyCheckerboardColor()
            : common::Constants::darkCheckerboardColor();
    } else {
        dotBrush_ = QBrush(color->solidColor().value_or(systemGrey));
    }
    QWidget::update();
}

void BrushSizeSampleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.setClipPath(rounded);
    const QColor material
        = platform::ui::namedColor(QStringLiteral("panelBackground")).value_or(palette().window().color());
    painter.fillPath(rounded, material);
    if (!dotBrush_) {
        return;
    }
    painter.setBrush(*dotBrush_);
    painter.setPen(QPen(systemGrey, 0.5));
    painter.drawEllipse(QRectF(rect()).center(), brushSize_ / 2, brushSize_ / 2);
}

} // namespace drawing
