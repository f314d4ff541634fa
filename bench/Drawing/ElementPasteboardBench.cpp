// Copy and paste of a 500-element selection through the drawing-element pasteboard (the selection read from the
// document, archived onto the pasteboard, read back with its checks and appended to the drawing) beside archiving
// and unarchiving those elements alone.
#include <Drawing/DocumentEditing.hpp>
#include <Drawing/DrawingElementPasteboard.hpp>

#include <Graphics/DrawingElementSerializer.hpp>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int elementCount = 500;

model::Shape blob(int index)
{
    const double cx = 40.0 * (index % 25);
    const double cy = 40.0 * (index / 25);
    model::Path path;
    path.isClosed = true;
    for (int i = 0; i < 12; ++i) {
        const double angle = 2 * M_PI * i / 12;
        const float x = static_cast<float>(cx + 15 * std::cos(angle));
        const float y = static_cast<float>(cy + 15 * std::sin(angle));
        path.nodes.push_back({ { x, y }, model::FloatPoint { x - 2, y }, model::FloatPoint { x + 2, y } });
    }
    model::Shape shape;
    shape.paths = { path };
    shape.color = model::Color::solid(QColor::fromHsv((index * 37) % 360, 200, 220));
    return shape;
}

std::vector<model::DrawingElementWrapper> blobs()
{
    std::vector<model::DrawingElementWrapper> elements;
    for (int i = 0; i < elementCount; ++i) {
        elements.emplace_back(blob(i));
    }
    return elements;
}

model::DrawingSequenceDocument selectedDocument()
{
    drawing::IndexSet selection;
    for (int i = 0; i < elementCount; ++i) {
        selection.insert(i);
    }
    model::Drawing drawing(QUuid::createUuid(), QRectF(0, 0, 1000, 800), blobs(), 1);
    model::DrawingSequence sequence(QUuid::createUuid(), { drawing }, 12, std::nullopt, {});
    return model::DrawingSequenceDocument(std::move(sequence), 6, 20, model::Color::solid(Qt::blue), 0, 0, 0, 0, 0, 0,
        std::nullopt, std::nullopt, false, false, 0, 0, 0, selection, std::nullopt, model::DrawingToolType::transform,
        std::nullopt, std::nullopt, std::nullopt, QPointF(), 1);
}

void BM_CopyAndPasteThroughThePasteboard(benchmark::State& state)
{
    graphics::DrawingElementSerializer::registerArchiveClasses();
    const auto document = selectedDocument();
    for (auto _ : state) {
        if (!drawing::copySelectedElementsToPasteboard(document)) {
            state.SkipWithError("nothing copied");
            break;
        }
        const auto elements = drawing::readDrawingElementsFromPasteboard();
        if (!elements) {
            state.SkipWithError("nothing read");
            break;
        }
        benchmark::DoNotOptimize(drawing::addingElementsToSelectedDrawing(document, *elements));
    }
}
BENCHMARK(BM_CopyAndPasteThroughThePasteboard)->Unit(benchmark::kMillisecond);

void BM_ArchiveAndUnarchiveTheElements(benchmark::State& state)
{
    graphics::DrawingElementSerializer::registerArchiveClasses();
    const auto elements = blobs();
    for (auto _ : state) {
        const auto data = graphics::DrawingElementSerializer::archivedElements(elements);
        benchmark::DoNotOptimize(graphics::DrawingElementSerializer::unarchivedElements(data));
    }
}
BENCHMARK(BM_ArchiveAndUnarchiveTheElements)->Unit(benchmark::kMillisecond);

} // namespace
