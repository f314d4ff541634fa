#include <Graphics/Chain.hpp>
#include <Graphics/FillMerging.hpp>
#include <Graphics/NodeOperations.hpp>
#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeOperations.hpp>
#include <Graphics/ShapeSubtraction.hpp>

#include <benchmark/benchmark.h>

#include <QColor>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A closed wavy outline of `count` cubic segments (one node per segment) around (200, 200).
model::Path wavyOutline(int count)
{
    model::Path path;
    path.isClosed = true;
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / count;
        const double radius = 150.0 + (i % 2 == 0 ? 6.0 : -6.0);
        const graphics::Point point { 200.0 + radius * std::cos(angle), 200.0 + radius * std::sin(angle) };
        const graphics::Point tangent { -std::sin(angle), std::cos(angle) };
        const double handle = 2.0 * std::numbers::pi * radius / count / 3.0;
        path.nodes.push_back(graphics::makeNode(point, point - tangent * handle, point + tangent * handle));
    }
    return path;
}

model::Path square(double x, double y, double size)
{
    model::Path path;
    path.isClosed = true;
    for (const graphics::Point& p : { graphics::Point { x, y }, graphics::Point { x + size, y },
             graphics::Point { x + size, y + size }, graphics::Point { x, y + size } }) {
        path.nodes.push_back(graphics::makeNode(p, std::nullopt, std::nullopt));
    }
    return path;
}

graphics::ChainList chainsOf(const model::Path& path)
{
    const auto segments = graphics::segments(path);
    return { graphics::Chain::make({ segments.begin(), segments.end() }, path.isClosed) };
}

// Fill merging of a 200-segment region with a square across its edge; the chains are spent by every call.
void BM_FillMerging200(benchmark::State& state)
{
    const model::Shape region
        = graphics::makeShape({ wavyOutline(200) }, model::Color::solid(QColor(255, 0, 0)), model::ShapeType::normal);
    const model::Path chain = square(300.0, 150.0, 100.0);
    for (auto _ : state) {
        const auto a = graphics::info(region)->normalizedChains();
        const auto result = graphics::shapeMergingChainReversed(a, chainsOf(chain), region.color, { 200.0, 200.0 });
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_FillMerging200)->Unit(benchmark::kMillisecond);

// The eraser cutting a band through a shape of as many segments as the argument.
void BM_Erasing(benchmark::State& state)
{
    const model::Shape shape = graphics::makeShape({ wavyOutline(static_cast<int>(state.range(0))) },
        model::Color::solid(QColor(255, 0, 0)), model::ShapeType::normal);
    model::Shape eraser;
    eraser.paths = { square(180.0, 0.0, 40.0) };
    eraser.paths[0].nodes[2].point.y = 400.0f;
    eraser.paths[0].nodes[3].point.y = 400.0f;
    std::size_t pieces = 0;
    for (auto _ : state) {
        const auto result = graphics::subtracting(shape, eraser);
        pieces = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_Erasing)->Arg(200)->Arg(600)->Unit(benchmark::kMillisecond);

} // namespace
