#include "Drawing/StrokeTool.hpp"

#include "Drawing/DocumentEditing.hpp"
#include "Drawing/StrokeTracing.hpp"

#include <Graphics/ShapeOperations.hpp>

#include <Common/Constants.hpp>

#include <platform/ui/Appearance.hpp>

#include <Model/DrawingElementWrapper.hpp>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace drawing {

namespace {

constexpr double smallestWidth = 1.5;
constexpr std::size_t widthRingSize = 15;
constexpr std::size_t reservedPencilPoints = 2048;
constexpr double startUpForceChange = 0.1;
constexpr double startUpSeconds = 0.25;
// The outline bitmap is scaled so that its thinnest line is this many pixels wide.
constexpr double thinnestTracedWidth = 4;
// How far past the view's edges, in view points, a stroke's outline still reaches.
constexpr double visibleMargin = 4;

double widthAt(double scaledBrushSize, double force)
{
    return std::max(scaledBrushSize * force, smallestWidth);
}

double constantWidth(const BrushToolState& state)
{
    const auto& document = state.document;
    const double size = state.brushToolType == StrokeToolType::brush ? document.brushSize : document.eraserSize;
    return std::max(document.viewScale * size, smallestWidth);
}

QPen previewPen(const BrushToolState& state, double width)
{
    QBrush brush;
    if (state.brushToolType == StrokeToolType::eraser) {
        brush = platform::ui::currentAppearance() == platform::ui::Appearance::light
            ? common::Constants::lightGreyCheckerboardColor()
            : common::Constants::darkCheckerboardColor();
    } else {
        brush = QBrush(state.document.fillColor.solidColor().value_or(QColor(Qt::gray)));
    }
    return QPen(brush, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A path whose points all coincide (a tap) is a round dot of the line width, which Qt does not stroke by itself.
void strokePath(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    const QRectF box = path.boundingRect();
    if (box.width() == 0 && box.height() == 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(pen.brush());
        painter.drawEllipse(box.topLeft(), pen.widthF() / 2, pen.widthF() / 2);
        return;
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void paintPoints(QPainter& painter, const BrushToolState& state, const std::vector<PencilPoint>& points)
{
    for (std::size_t i = 1; i < points.size(); ++i) {
        painter.setPen(previewPen(state, points[i].scaledBrushSize));
        painter.drawLine(points[i - 1].point, points[i].point);
    }
}

std::shared_ptr<QImage> previewBitmap(const StrokeView& view)
{
    const double width = std::ceil(view.size.width() * view.pixelRatio);
    const double height = std::ceil(view.size.height() * view.pixelRatio);
    if (!(width >= 1 && height >= 1 && width <= std::numeric_limits<int>::max()
            && height <= std::numeric_limits<int>::max())) {
        return nullptr;
    }
    auto image = std::make_shared<QImage>(
        static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    if (image->isNull()) {
        return nullptr;
    }
    image->setDevicePixelRatio(view.pixelRatio);
    image->fill(Qt::transparent);
    return image;
}

// The tracer closes an outline only where the paint ends: a stroke cut at the bitmap's edge ends one pixel in.
void clearFrame(QImage& bitmap)
{
    const int last = bitmap.height() - 1;
    for (const int y : { 0, last }) {
        std::fill_n(bitmap.scanLine(y), bitmap.width(), std::uint8_t { 0 });
    }
    for (int y = 1; y < last; ++y) {
        std::uint8_t* row = bitmap.scanLine(y);
        row[0] = 0;
        row[bitmap.width() - 1] = 0;
    }
}

// What the outline bitmap paints: the (scaled) centre line with its widths, its box before scaling, the scale
// and the margin.
struct OutlinePlan {
    std::vector<PencilPoint> points;
    std::optional<QPainterPath> path;
    double pathWidth = 0;
    QRectF box;
    double k = 1;
    double margin = 0;
};

std::optional<OutlinePlan> outlinePlan(const BrushToolState& state)
{
    OutlinePlan plan;
    if (state.pencilPoints) {
        if (state.pencilPoints->empty()) {
            return std::nullopt;
        }
        // A straight stroke has a box without height or width; the margin still gives the bitmap its size.
        plan.box = QRectF(state.minX, state.minY, state.maxX - state.minX, state.maxY - state.minY);
        const double lo = state.minScaledBrushSize;
        const double hi = state.maxScaledBrushSize;
        plan.k = lo >= thinnestTracedWidth ? 1 : thinnestTracedWidth / lo;
        plan.points = *state.pencilPoints;
        for (auto& point : plan.points) {
            point.point *= plan.k;
            point.scaledBrushSize *= plan.k;
        }
        plan.margin = plan.k * hi + 2;
        return plan;
    }
    if (!state.path) {
        return std::nullopt;
    }
    const double c = constantWidth(state);
    plan.box = state.path->boundingRect();
    if (c >= thinnestTracedWidth) {
        plan.path = *state.path;
        plan.pathWidth = c;
        plan.margin = c + 2;
    } else {
        plan.k = thinnestTracedWidth / c;
        plan.path = QTransform::fromScale(plan.k, plan.k).map(*state.path);
        plan.pathWidth = thinnestTracedWidth;
        plan.margin = thinnestTracedWidth + 2;
    }
    return plan;
}

} // namespace

std::optional<StrokeToolType> strokeToolTypeFromRawValue(int raw)
{
    switch (raw) {
    case 0:
        return StrokeToolType::brush;
    case 1:
        return StrokeToolType::eraser;
    default:
        return std::nullopt;
    }
}

BrushToolState::BrushToolState(const model::DrawingSequenceDocument& document, StrokeToolType strokeToolType,
    const std::optional<platform::ui::Touch>& touch, const QPointF& startViewPoint,
    const std::optional<StrokeView>& view)
    : document(document)
    , originalDocument(document)
    , brushToolType(strokeToolType)
    , startViewPoint(startViewPoint)
{
    if (view) {
        visibleRect = QRectF(QPointF(0, 0), view->size);
    }
    if (strokeToolType != StrokeToolType::brush || !touch || !document.isPressureEnabled) {
        path = std::make_shared<QPainterPath>(startViewPoint);
        path->lineTo(startViewPoint);
        return;
    }
    isPressureEnabled = true;
    scaledBrushSize = document.viewScale * document.brushSize;
    const double s = widthAt(scaledBrushSize, touch->force);
    minScaledBrushSize = s;
    maxScaledBrushSize = s;
    startTime = touch->timestamp;
    startForce = touch->force;
    pencilPoints.emplace();
    pencilPoints->reserve(reservedPencilPoints);
    pencilPoints->push_back({ startViewPoint, s });
    minX = maxX = startViewPoint.x();
    minY = maxY = startViewPoint.y();
    if (view) {
        offscreenContext = previewBitmap(*view);
        if (offscreenContext) {
            offscreenContextRect = QRectF(QPointF(0, 0), view->size);
            trackPoint = startViewPoint;
        }
    }
}

BrushToolState BrushToolState::addingPoint(const QPointF& point, const std::optional<platform::ui::Touch>& touch) const
{
    if (!isPressureEnabled) {
        if (path) {
            path->lineTo(point);
        }
        return *this;
    }
    if (!touch) {
        return *this;
    }
    BrushToolState next = *this;
    double m = widthAt(scaledBrushSize, touch->force);
    const auto i = scaledBrushSizeBufferIndex;
    if (isPressureAdjusted && next.scaledBrushSizeBuffer) {
        auto& ring = *next.scaledBrushSizeBuffer;
        next.scaledBrushSizeBufferTotal += m - ring[i];
        ring[i] = m;
        m = next.scaledBrushSizeBufferTotal / static_cast<double>(widthRingSize);
    }
    next.scaledBrushSizeBufferIndex = (i + 1) % widthRingSize;
    next.pencilPoints->push_back({ point, m });
    if (m < next.minScaledBrushSize) {
        next.minScaledBrushSize = m;
    } else if (m > next.maxScaledBrushSize) {
        next.maxScaledBrushSize = m;
    }
    next.minX = std::min(next.minX, point.x());
    next.minY = std::min(next.minY, point.y());
    next.maxX = std::max(next.maxX, point.x());
    next.maxY = std::max(next.maxY, point.y());
    if (!isPressureAdjusted) {
        const bool forceChanged = std::abs(touch->force - startForce) > startUpForceChange * startForce;
        if (!forceChanged && touch->timestamp - startTime <= startUpSeconds) {
            return next;
        }
        next = next.adjustingPressure();
        next.trackPoint = point;
        return next;
    }
    if (next.offscreenContext) {
        QPainter painter(next.offscreenContext.get());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(previewPen(next, m));
        painter.drawLine(next.trackPoint, point);
        next.trackPoint = point;
    }
    return next;
}

BrushToolState BrushToolState::adjustingPressure() const
{
    if (!pencilPoints || pencilPoints->empty()) {
        return *this;
    }
    BrushToolState next = *this;
    const double last = pencilPoints->back().scaledBrushSize;
    for (auto& point : *next.pencilPoints) {
        point.scaledBrushSize = last;
    }
    next.scaledBrushSizeBuffer = std::vector<double>(widthRingSize, last);
    next.scaledBrushSizeBufferIndex = 0;
    next.scaledBrushSizeBufferTotal = static_cast<double>(widthRingSize) * last;
    if (next.offscreenContext) {
        next.offscreenContext->fill(Qt::transparent);
        QPainter painter(next.offscreenContext.get());
        painter.setRenderHint(QPainter::Antialiasing);
        paintPoints(painter, next, *next.pencilPoints);
    }
    next.isPressureAdjusted = true;
    return next;
}

void BrushToolState::draw(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (offscreenContext) {
        painter.drawImage(offscreenContextRect, *offscreenContext);
    } else if (pencilPoints && !pencilPoints->empty()) {
        paintPoints(painter, *this, *pencilPoints);
    } else if (path) {
        strokePath(painter, *path, previewPen(*this, constantWidth(*this)));
    }
    painter.restore();
}

BrushToolState BrushToolState::finishing(const QTransform& viewToCanvasTransform) const
{
    const BrushToolState adjusted = isPressureEnabled && !isPressureAdjusted ? adjustingPressure() : *this;
    BrushToolState next = adjusted;
    next.offscreenContext = nullptr;
    const auto shape = adjusted.strokeShape(viewToCanvasTransform);
    if (!shape) {
        return next;
    }
    if (brushToolType == StrokeToolType::brush) {
        next.document = addingElementToSelectedDrawing(document, *shape);
        return next;
    }
    const auto* drawing = selectedDrawing(document);
    if (!drawing) {
        return next;
    }
    auto erased = subtractingShape(*drawing, *shape);
    if (!erased) {
        return next;
    }
    next.document = replacingSelectedDrawing(document, std::move(*erased));
    next.document.selectedElementIndexSet = std::nullopt;
    next.document.selectedNodeAddresses = std::nullopt;
    return next;
}

std::optional<model::Shape> BrushToolState::strokeShape(const QTransform& viewToCanvasTransform) const
{
    const auto plan = outlinePlan(*this);
    if (!plan) {
        return std::nullopt;
    }
    const double k = plan->k;
    const double d = plan->margin;
    // The painted area in view points; a stroke wider than the view is traced only as far as the view shows it, a
    // little beyond its edges so that the cut stays out of sight.
    const QRectF painted = plan->box.adjusted(-d / k, -d / k, d / k, d / k);
    const QRectF area = visibleRect
        ? painted.intersected(visibleRect->adjusted(-visibleMargin, -visibleMargin, visibleMargin, visibleMargin))
        : painted;
    const double width = std::ceil(k * area.width());
    const double height = std::ceil(k * area.height());
    if (!(width >= 1 && height >= 1 && width <= std::numeric_limits<int>::max()
            && height <= std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    QImage bitmap(static_cast<int>(width), static_cast<int>(height), QImage::Format_Grayscale8);
    if (bitmap.isNull()) {
        return std::nullopt;
    }
    bitmap.fill(0);
    {
        // Rows run upwards, as the tracer's orientation expects.
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setTransform(QTransform(1, 0, 0, -1, 0, height));
        painter.translate(-k * area.x(), -k * area.y());
        const auto pen
            = [](double lineWidth) { return QPen(Qt::white, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); };
        if (!plan->points.empty()) {
            for (std::size_t i = 1; i < plan->points.size(); ++i) {
                painter.setPen(pen(plan->points[i].scaledBrushSize));
                painter.drawLine(plan->points[i - 1].point, plan->points[i].point);
            }
        } else if (plan->path) {
            strokePath(painter, *plan->path, pen(plan->pathWidth));
        }
    }
    if (area != painted) {
        clearFrame(bitmap);
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(width * height));
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto* row = bitmap.constScanLine(y);
        bytes.insert(bytes.end(), row, row + bitmap.width());
    }
    // Bitmap pixels to view points, then to the canvas.
    const QTransform toView(1 / k, 0, 0, -1 / k, area.x(), area.y() + height / k);
    auto paths = traceStrokeBitmap(bytes, bitmap.width(), bitmap.height(), toView * viewToCanvasTransform);
    if (paths.empty()) {
        return std::nullopt;
    }
    return graphics::makeShape(std::move(paths), document.fillColor, model::ShapeType::normal);
}

} // namespace drawing
