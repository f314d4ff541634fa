#include "ShapeSampleView.hpp"

#include "Drawing/ShapeTools.hpp"
#include "Drawing/UnitShapes.hpp"

#include <platform/ui/NamedAssets.hpp>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace drawing {

ShapeSampleView::ShapeSampleView(bool isFlower, Parameters parameters)
    : isFlower_(isFlower)
    , parameters_(parameters)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void ShapeSampleView::setParameters(const Parameters& parameters)
{
    parameters_ = parameters;
    update();
}

QPainterPath ShapeSampleView::samplePath() const
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QTransform transform = centerToVertexTransform(false, centre, QPointF(centre.x(), 0));
    const auto& p = parameters_;
    const auto unit = isFlower_
        ? makeFlowerUnitPath(p.numberOfPoints, p.innerRadiusPercent, p.innerCurvePercent, p.outerCurvePercent)
        : makePolygonUnitPath(p.numberOfPoints, p.innerRadiusPercent);
    QPainterPath path = unit.transformed(transform).toPainterPath();
    path.setFillRule(Qt::WindingFill);
    if (!isFlower_) {
        return path;
    }
    const QRectF box = path.boundingRect();
    if (box.width() <= 0 || box.height() <= 0) {
        return path;
    }
    const double scale = std::min({ height() / box.height(), width() / box.width(), 1.0 });
    QTransform fitting;
    fitting.translate(centre.x(), centre.y());
    fitting.scale(scale, scale);
    fitting.translate(-centre.x(), -centre.y());
    return fitting.map(path);
}

void ShapeSampleView::paintEvent(QPaintEvent*)
{
    const auto color = platform::ui::namedColor(QStringLiteral("drawingToolSampleColor"));
    if (!color) {
        qFatal("missing named colour drawingToolSampleColor");
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(samplePath(), *color);
}

} // namespace drawing
