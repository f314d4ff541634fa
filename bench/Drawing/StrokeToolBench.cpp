// A stroke on a 500-shape drawing: one pointer move end to end (the event through the recognizer, the tool's
// reducer, the store's publication and the overlay's paint) beside painting the stroke so far on that overlay;
// and the end of a 240-point stroke (paint, trace, fit) beside stroking it into an image of the mask's size.
#include <Drawing/DrawingStore.hpp>
#include <Drawing/StrokeTool.hpp>

#include <Graphics/DrawingElement.hpp>

#include <platform/reactive/Relays.hpp>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace {

constexpr int strokePoints = 240;

model::Shape blob(int index)
{
    const double cx = 40.0 * (index % 25);
    const double cy = 40.0 * (index / 25);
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

model::DrawingSequenceDocument largeDocument()
{
    std::vector<model::DrawingElementWrapper> elements;
    for (int i = 0; i < 500; ++i) {
        elements.emplace_back(blob(i));
    }
    model::Drawing drawing(QUuid::createUuid(), QRectF(-15, -15, 1000, 800), std::move(elements), 1);
    model::DrawingSequence sequence(QUuid::createUuid(), { drawing }, 12, std::nullopt, {});
    return model::DrawingSequenceDocument(std::move(sequence), 6, 20, model::Color::solid(Qt::blue), 0, 0, 0, 0, 0, 0,
        std::nullopt, std::nullopt, false, false, 0, 0, 0, std::nullopt, std::nullopt, model::DrawingToolType::brush,
        std::nullopt, std::nullopt, std::nullopt, QPointF(), 1);
}

// The stroke's i-th point in view coordinates: a wave across an 800 x 600 overlay.
QPointF strokePoint(int i)
{
    return { 40 + 3.0 * i, 300 + 120 * std::sin(i * 0.08) };
}

struct IdentityProvider : common::CanvasTransformProvider {
    QTransform viewToCanvasTransform() const override { return {}; }
    QTransform canvasToViewTransform() const override { return {}; }
    QTransform canvasToViewToRendererTransform() const override { return {}; }
};

void sendMouse(QWidget& view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void BM_StrokeMoveEndToEnd(benchmark::State& state)
{
    QWidget view;
    view.resize(800, 600);
    common::StrokeGestureRecognizer recognizer;
    recognizer.attach(&view);
    const drawing::StrokeTool tool(drawing::StrokeToolType::brush);
    const IdentityProvider provider;
    platform::reactive::PublishRelay<drawing::DrawingReducer> reducers;
    auto store
        = drawing::makeDrawingStore(largeDocument(), { reducers.asObservable() }, drawing::makeDrawingUndoStack());
    QImage overlay(800, 600, QImage::Format_ARGB32_Premultiplied);
    const auto subscription = store->stateObservable().subscribe([&](const drawing::DrawingState& published) {
        overlay.fill(Qt::transparent);
        QPainter painter(&overlay);
        tool.draw(painter, published.model, provider);
    });
    QObject::connect(&recognizer, &platform::ui::GestureRecognizer::action,
        [&] { reducers.accept(tool.handleStrokeGesture()(recognizer, provider)); });

    int i = strokePoints;
    for (auto _ : state) {
        if (i == strokePoints) {
            state.PauseTiming();
            sendMouse(view, QEvent::MouseButtonRelease, strokePoint(i - 1), Qt::NoButton);
            sendMouse(view, QEvent::MouseButtonPress, strokePoint(0) - QPointF(20, 0), Qt::LeftButton);
            i = 0;
            state.ResumeTiming();
        }
        sendMouse(view, QEvent::MouseMove, strokePoint(i++), Qt::LeftButton);
    }
    sendMouse(view, QEvent::MouseButtonRelease, strokePoint(i - 1), Qt::NoButton);
}

void BM_PaintingTheStrokeSoFar(benchmark::State& state)
{
    QImage overlay(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPainterPath path(strokePoint(0) - QPointF(20, 0));
    int i = 0;
    for (auto _ : state) {
        if (i == strokePoints) {
            path = QPainterPath(strokePoint(0) - QPointF(20, 0));
            i = 0;
        }
        path.lineTo(strokePoint(i++));
        overlay.fill(Qt::transparent);
        QPainter painter(&overlay);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::blue, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
}

drawing::BrushToolState finishedStroke()
{
    drawing::BrushToolState stroke(
        largeDocument(), drawing::StrokeToolType::brush, std::nullopt, strokePoint(0), std::nullopt);
    for (int i = 1; i < strokePoints; ++i) {
        stroke = stroke.addingPoint(strokePoint(i), std::nullopt);
    }
    return stroke;
}

void BM_StrokeEndPaintTraceFit(benchmark::State& state)
{
    const auto stroke = finishedStroke();
    for (auto _ : state) {
        benchmark::DoNotOptimize(stroke.finishing(QTransform()));
    }
}

void BM_StrokingIntoAnImageOfTheMaskSize(benchmark::State& state)
{
    const auto stroke = finishedStroke();
    const QRectF box = stroke.path->boundingRect().adjusted(-8, -8, 8, 8);
    for (auto _ : state) {
        QImage image(box.size().toSize(), QImage::Format_Grayscale8);
        image.fill(0);
        QPainter painter(&image);
        painter.translate(-box.topLeft());
        painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(*stroke.path);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(BM_StrokeMoveEndToEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintingTheStrokeSoFar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokeEndPaintTraceFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokingIntoAnImageOfTheMaskSize)->Unit(benchmark::kMillisecond);
