// One event of an erase stroke on a 1 MP mask (the stamps drawn on the GPU into "WORK", read back, and "WORK"
// combined with "PREV" into "CURR") beside one plain combine of the same buffers.
#include <ComposerTools/MaskBrushStroke.hpp>

#include <benchmark/benchmark.h>

namespace {

using composer_tools::MaskBrushMetrics;
using composer_tools::MaskBuffers;
using composer_tools::MaskToolBrushScratchState;

constexpr double side = 1024;

std::shared_ptr<model::MaskToolMaskBuffer> mask(const char* name, bool renderTarget)
{
    auto buffer = std::make_shared<model::MaskToolMaskBuffer>(QString::fromLatin1(name), QSizeF(side, side), renderTarget);
    buffer->clear();
    return buffer;
}

// A 40-point brush moved 20 pixels per event: five stamps each.
void brushEventOneMegapixel(benchmark::State& state)
{
    auto curr = mask("CURR", false);
    auto prev = mask("PREV", false);
    auto work = mask("WORK", true);
    const MaskBrushMetrics metrics = MaskBrushMetrics::make(40, 1, 0.5);
    auto stroke = MaskToolBrushScratchState::make(work, metrics, QPointF(40, 40));
    if (!stroke) {
        state.SkipWithError("no GPU stroke");
        return;
    }
    double x = 40;
    for (auto _ : state) {
        x = x + 20 > side - 40 ? 40 : x + 20;
        stroke->stamping(QPointF(x, 40 + x / 2));
        benchmark::DoNotOptimize(composer_tools::combineBrushStroke(model::MaskToolType::erase, { *curr, *prev, *work }));
    }
}
BENCHMARK(brushEventOneMegapixel)->Unit(benchmark::kMillisecond);

void combineOneMegapixel(benchmark::State& state)
{
    auto curr = mask("CURR", false);
    auto prev = mask("PREV", false);
    auto work = mask("WORK", true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(curr->combine(*prev, *work));
    }
}
BENCHMARK(combineOneMegapixel)->Unit(benchmark::kMillisecond);

} // namespace
