#include <Drawing/DrawingStoreData.hpp>
#include <Drawing/RenderingData.hpp>
#include <Graphics/DrawingElementSerializer.hpp>
#include <Drawing/DrawingThumbnailCache.hpp>
#include <Drawing/RenderingDataCacheRefresh.hpp>

#include <Graphics/DrawingElement.hpp>

#include <benchmark/benchmark.h>
#include <QBuffer>

#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

namespace {

using worker::RenderingDataCache;

// A brush-stroke-like closed shape: a wobbly ring of curved nodes.
model::Shape stroke(std::mt19937& random, int index)
{
    std::uniform_real_distribution<double> jitter(-4, 4);
    const double cx = 40.0 * (index % 25);
    const double cy = 40.0 * (index / 25);
    model::Path path;
    path.isClosed = true;
    constexpr int nodes = 24;
    for (int i = 0; i < nodes; ++i) {
        const double angle = 2 * std::numbers::pi * i / nodes;
        const double radius = 18 + jitter(random);
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        const double t = 3;
        model::Node node;
        node.point = { static_cast<float>(x), static_cast<float>(y) };
        node.inHandle = model::FloatPoint { static_cast<float>(x + t * std::sin(angle)), static_cast<float>(y - t * std::cos(angle)) };
        node.outHandle = model::FloatPoint { static_cast<float>(x - t * std::sin(angle)), static_cast<float>(y + t * std::cos(angle)) };
        path.nodes.push_back(node);
    }
    model::Shape shape;
    shape.paths = { path };
    shape.color = model::Color::solid(QColor::fromHsv((index * 37) % 360, 200, 220));
    return shape;
}

model::Drawing largeDrawing()
{
    std::mt19937 random(5);
    std::vector<model::DrawingElementWrapper> elements;
    for (int i = 0; i < 500; ++i) {
        elements.emplace_back(stroke(random, i));
    }
    model::Drawing drawing(QUuid::createUuid(), QRectF(-30, -30, 1030, 870), std::move(elements), 1);
    return drawing;
}

void settle()
{
    for (int depth = 0; depth < 4; ++depth) {
        RenderingDataCache::queue().syncBarrier([] {});
    }
}

drawing::DrawingGraphicsSource noStore()
{
    return [](const model::PersistentStoreId&) -> core_data_model::DrawingGraphicsData {
        throw std::runtime_error("no store");
    };
}

class NoStoredDrawings final : public worker::StoredDrawingSource {
public:
    core_data_model::DrawingRenderingData drawingRenderingData(const model::PersistentStoreId&) override { return {}; }
    std::int32_t drawingVersion(const model::PersistentStoreId&) override { return 0; }
};

// The save of a drawing whose thumbnail the frame timeline has already rendered (each mark is rendered on the
// first request: the first run).
void storeData(benchmark::State& state, bool withCache)
{
    const model::Drawing drawing = largeDrawing();
    drawing::DrawingThumbnailCache thumbnails(noStore(), [] { return 2.0; }, drawing::DrawingThumbnailCache::defaultByteBudget);
    const auto loadable = worker::DrawingLoadable::create(drawing, std::make_shared<NoStoredDrawings>());
    loadable->setCache(std::make_shared<RenderingDataCache>());
    drawing::update(loadable->cache(), drawing::shapes(drawing));
    settle();
    const drawing::DrawingLoadableMap map { { drawing.id, loadable } };
    for (auto _ : state) {
        auto data = drawing::makeDrawingStoreData(drawing, withCache ? &map : nullptr, thumbnails);
        benchmark::DoNotOptimize(data);
    }
}

void BM_StoreDataWithRefreshedCache(benchmark::State& state)
{
    storeData(state, true);
}

void BM_StoreDataWithoutCache(benchmark::State& state)
{
    storeData(state, false);
}

// A refresh on the cache's queue, timed until its last entry is stored.
void refresh(benchmark::State& state, bool recolourOne)
{
    const model::Drawing drawing = largeDrawing();
    auto shapes = drawing::shapes(drawing);
    auto recoloured = shapes;
    recoloured[250].color = model::Color::solid(Qt::black);
    for (auto _ : state) {
        state.PauseTiming();
        const auto cache = std::make_shared<RenderingDataCache>();
        if (recolourOne) {
            drawing::update(cache, shapes);
            settle();
        }
        state.ResumeTiming();
        drawing::update(cache, recolourOne ? recoloured : shapes);
        settle();
    }
}

void BM_RefreshAfterRecolouringOneShape(benchmark::State& state)
{
    refresh(state, true);
}

void BM_RefreshFromEmpty(benchmark::State& state)
{
    refresh(state, false);
}

// The parts of a save that do not depend on the cache, to read the ratio above against.
void BM_PartArchivingElements(benchmark::State& state)
{
    const model::Drawing drawing = largeDrawing();
    for (auto _ : state) {
        benchmark::DoNotOptimize(graphics::DrawingElementSerializer::archivedElements(*drawing.elements));
    }
}

void BM_PartThumbnailPng(benchmark::State& state)
{
    drawing::DrawingThumbnailCache thumbnails(noStore(), [] { return 2.0; }, drawing::DrawingThumbnailCache::defaultByteBudget);
    const QImage image = thumbnails.thumbnail(largeDrawing(), false);
    for (auto _ : state) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        benchmark::DoNotOptimize(png);
    }
}

void BM_PartTessellatingEveryShape(benchmark::State& state)
{
    const auto shapes = drawing::shapes(largeDrawing());
    for (auto _ : state) {
        for (const auto& shape : shapes) {
            benchmark::DoNotOptimize(drawing::renderingData(shape));
        }
    }
}

BENCHMARK(BM_StoreDataWithRefreshedCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreDataWithoutCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshAfterRecolouringOneShape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshFromEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartArchivingElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartThumbnailPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartTessellatingEveryShape)->Unit(benchmark::kMillisecond);

} // namespace
