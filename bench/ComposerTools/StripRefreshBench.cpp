#include <ComposerTools/TimelineViewController.hpp>

#include <Model/ImageElement.hpp>

#include <benchmark/benchmark.h>

#include <QUuid>

namespace {

// Each iteration moves the playhead one tick on, as a slow drag does, and refreshes the tiles for it.
void stripRefresh(benchmark::State& state)
{
    const auto duration = static_cast<std::int64_t>(state.range(0));
    const model::ComposableElementWrapper element(model::ImageElement(QUuid::createUuid(), QRectF(0, 0, 640, 360)));
    auto strip = std::make_shared<composer_tools::TimelineViewController>(
        element, duration, composer_tools::TimelineThumbnailSource {});
    strip->view()->resize(1024, 45);
    strip->scrollView()->resize(1024, 45);
    std::int64_t tick = 0;
    for (auto _ : state) {
        strip->refresh(tick);
        tick = (tick + 1) % (duration + 1);
    }
    state.counters["tiles"] = static_cast<double>(strip->thumbnailViews().size());
}

} // namespace

// Ten seconds, ten minutes and one hour of ticks: past the window's 31 tiles the length no longer counts.
BENCHMARK(stripRefresh)->Arg(600)->Arg(36000)->Arg(216000);
