// One changed event of a corner-scale drag on a 200-element selection (the step from the drag's start elements,
// the document's new elements, the overlay's outlines and box) beside drawing those elements once.
#include <Drawing/DrawingElements.hpp>
#include <Drawing/TransformHandles.hpp>
#include <Drawing/TransformTool.hpp>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

constexpr int elementCount = 200;

model::Shape blob(int index)
{
    const double cx = 40.0 * (index % 20);
    const double cy = 40.0 * (index / 20);
    model::Path path;
    path.isClosed = true;
    for (int i = 0; i < 12; ++i) {
        const double angle = 2 * M_PI * i / 12;
        path.nodes.push_back(
            { { static_cast<float>(cx + 15 * std::cos(angle)), static_cast<float>(cy + 15 * std::sin(angle)) }, {},
                {} });
    }
    model::Shape shape;
    shape.paths = { path };
    shape.color = model::Color::solid(QColor::fromHsv((index * 37) % 360, 200, 220));
    return shape;
}

// Every element selected; the view shows the canvas moved by (40, 40).
model::DrawingSequenceDocument selectedDocument()
{
    std::vector<model::DrawingElementWrapper> elements;
    drawing::IndexSet selection;
    for (int i = 0; i < elementCount; ++i) {
        elements.emplace_back(blob(i));
        selection.insert(i);
    }
    model::Drawing drawing(QUuid::createUuid(), QRectF(-15, -15, 800, 400), std::move(elements), 1);
    model::DrawingSequence sequence(QUuid::createUuid(), { drawing }, 12, std::nullopt, {});
    return model::DrawingSequenceDocument(std::move(sequence), 6, 20, model::Color::solid(Qt::blue), 0, 0, 0, 0, 0, 0,
        std::nullopt, std::nullopt, false, false, 0, 0, 0, selection, std::nullopt, model::DrawingToolType::transform,
        std::nullopt, std::nullopt, std::nullopt, QPointF(), 1);
}

struct ShiftedProvider : common::CanvasTransformProvider {
    QTransform viewToCanvasTransform() const override { return QTransform::fromTranslate(-40, -40); }
    QTransform canvasToViewTransform() const override { return QTransform::fromTranslate(40, 40); }
    QTransform canvasToViewToRendererTransform() const override { return canvasToViewTransform(); }
};

void BM_CornerScaleChangedEvent(benchmark::State& state)
{
    const ShiftedProvider provider;
    const auto document = selectedDocument();
    const auto box = drawing::selectedElementsBoundingBox(document)->applying(provider.canvasToViewTransform());
    const QPointF corner(box.maxX + 10, box.maxY + 10);
    // Decided as a scale along the diagonal; every measured event applies a transform.
    const auto drag
        = drawing::TransformToolState::make(document, 2, corner, provider)->moved(corner + QPointF(12, 6), false);
    const drawing::TransformTool tool;
    QImage overlay(1000, 600, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        const QPointF finger = corner + QPointF(20 + step % 40, 10 + step % 20);
        ++step;
        auto next = drag.moved(finger, false);
        const drawing::DrawingModel model { next.document, drawing::makeScratch(std::move(next)), std::nullopt };
        overlay.fill(Qt::transparent);
        QPainter painter(&overlay);
        tool.draw(painter, model, provider);
    }
}

void BM_DrawingTheElementsOnce(benchmark::State& state)
{
    const auto document = selectedDocument();
    const auto elements = drawing::drawingElements(document.drawingSequence.drawings.front());
    QImage canvas(1000, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        drawing::drawDrawingElements(painter, QTransform::fromTranslate(40, 40), elements);
    }
}

} // namespace

BENCHMARK(BM_CornerScaleChangedEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawingTheElementsOnce)->Unit(benchmark::kMicrosecond);
