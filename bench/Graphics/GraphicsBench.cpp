#include "SegmentLocation.hpp"
#include <Graphics/Chain.hpp>
#include <Graphics/Segment.hpp>
#include <Graphics/ZQGraphicsBezier3.hpp>

#include <benchmark/benchmark.h>

#include <QPointF>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// A wavy hand-drawn-like stroke: a spiral with a wobble, sampled unevenly.
std::vector<QPointF> strokeSamples(int count)
{
    std::vector<QPointF> samples;
    samples.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / (count - 1);
        const double angle = 4.0 * std::numbers::pi * t;
        const double radius = 50.0 + 150.0 * t + 6.0 * std::sin(37.0 * t);
        samples.emplace_back(300.0 + radius * std::cos(angle), 300.0 + radius * std::sin(angle));
    }
    return samples;
}

// A closed wavy ring of cubic segments around a centre.
std::vector<std::shared_ptr<graphics::Segment>> ringSegments(int count, double centreX, double radius, double wobble)
{
    std::vector<std::shared_ptr<graphics::Segment>> segments;
    const auto at = [&](double angle, double r) {
        return graphics::Point { centreX + r * std::cos(angle), 200.0 + r * std::sin(angle) };
    };
    for (int i = 0; i < count; ++i) {
        const double a0 = 2.0 * std::numbers::pi * i / count;
        const double a1 = 2.0 * std::numbers::pi * (i + 1) / count;
        const double r0 = radius + (i % 2 == 0 ? wobble : -wobble);
        const double r1 = radius + ((i + 1) % 2 == 0 ? wobble : -wobble);
        const double handle = (a1 - a0) / 3.0;
        segments.push_back(
            graphics::Segment::make(at(a0, r0), at(a0 + handle, r0 * 1.05), at(a1 - handle, r1 * 1.05), at(a1, r1)));
    }
    return segments;
}

void BM_FitStroke500(benchmark::State& state)
{
    const std::vector<QPointF> samples = strokeSamples(500);
    graphics::ZQGraphicsBezier3 fitter;
    for (auto _ : state) {
        fitter.fitCurve(samples, 36.0);
        benchmark::DoNotOptimize(fitter.points().data());
    }
    state.counters["segments"] = static_cast<double>(fitter.splitIndexes().size());
}
BENCHMARK(BM_FitStroke500);

void BM_IntersectTwoPaths50(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto first = ringSegments(50, 200.0, 120.0, 8.0);
        const auto second = ringSegments(50, 290.0, 120.0, 8.0);
        std::vector<std::shared_ptr<graphics::Linkable>> members(second.begin(), second.end());
        const auto chain = graphics::Chain::make(members, true);
        state.ResumeTiming();
        graphics::LocationList hits;
        for (const auto& segment : first) {
            chain->intersections(segment, hits);
        }
        benchmark::DoNotOptimize(hits.size());
        state.counters["hits"] = static_cast<double>(hits.size());
    }
}
BENCHMARK(BM_IntersectTwoPaths50);

} // namespace
