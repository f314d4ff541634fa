#include <PersonSegmentation/SequenceRequestHandler.hpp>

#include "FrameSampling.hpp"
#include "SegmentationModel.hpp"
#include "StillImageSegmentation.hpp"

#include <platform/gpu/PixelBuffer.hpp>

#include <benchmark/benchmark.h>

#include <QImage>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace person_segmentation;

// A 1280 × 720 BGRA frame with some structure (diagonal bands), as a camera or decoder would hand it over.
std::shared_ptr<platform::gpu::PixelBuffer> hdFrame()
{
    auto frame = platform::gpu::PixelBuffer::create(1280, 720, platform::gpu::PixelBufferFormat::bgra32);
    for (int y = 0; y < 720; ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(frame->baseAddress())
            + static_cast<std::ptrdiff_t>(y) * frame->bytesPerRow();
        for (int x = 0; x < 1280; ++x) {
            row[x * 4 + 0] = static_cast<std::uint8_t>((x + y) & 0xFF);
            row[x * 4 + 1] = static_cast<std::uint8_t>((x * 3) & 0xFF);
            row[x * 4 + 2] = static_cast<std::uint8_t>((y * 5) & 0xFF);
            row[x * 4 + 3] = 255;
        }
    }
    return frame;
}

// A handler, or none after marking the benchmark skipped in a build without person segmentation.
std::unique_ptr<SequenceRequestHandler> handlerOrSkip(benchmark::State& state)
{
    auto handler = makePersonSegmentationHandler();
    if (!handler) {
        state.SkipWithError("person segmentation is not built in");
    }
    return handler;
}

// Whole masks of 1280 × 720 frames on the calling thread: items per second are masks per second.
void BM_PersonMask1280x720(benchmark::State& state)
{
    auto handler = handlerOrSkip(state);
    if (!handler) {
        return;
    }
    const auto frame = hdFrame();
    const FrameView view = FrameView::of(*frame);
    for (auto _ : state) {
        benchmark::DoNotOptimize(handler->personMask(view));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PersonMask1280x720)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The CPU share of a mask before the network: fitting the frame into the 256-pixel square.
void BM_Letterbox1280x720(benchmark::State& state)
{
    const auto frame = hdFrame();
    const FrameView view = FrameView::of(*frame);
    std::vector<float> planar(3 * static_cast<std::size_t>(SegmentationModel::inputPixels));
    for (auto _ : state) {
        letterbox(view, SegmentationModel::inputSide, planar.data());
        benchmark::DoNotOptimize(planar.data());
    }
}
BENCHMARK(BM_Letterbox1280x720)->Unit(benchmark::kMicrosecond);

// The accurate still mask of a 1920 × 1080 picture (worked at 1536 × 864): the whole picture and three
// overlapping tiles through the network, then the guided filter.
void BM_StillMask1920x1080(benchmark::State& state)
{
    auto model = loadBundledModel();
    if (!model) {
        state.SkipWithError("person segmentation is not built in");
        return;
    }
    const auto frame = hdFrame();
    const QImage image = frame->toImage().scaled(1920, 1080).convertToFormat(QImage::Format_RGBA8888);
    for (auto _ : state) {
        benchmark::DoNotOptimize(segmentImage(image, *model));
    }
}
BENCHMARK(BM_StillMask1920x1080)->Unit(benchmark::kMillisecond);

// A synthetic 30 fps camera: a frame arrives every 33.3 ms; the capture thread segments each frame it takes
// and, like a capture session, then takes the newest frame that arrived while it was busy, dropping older ones. The
// "fps" counter is the rate of segmented frames the camera keeps (30 when segmentation keeps up).
void BM_SyntheticCamera30fpsWithSegmentation(benchmark::State& state)
{
    auto handler = handlerOrSkip(state);
    if (!handler) {
        return;
    }
    const auto frame = hdFrame();
    const FrameView view = FrameView::of(*frame);
    using Clock = std::chrono::steady_clock;
    constexpr auto period = std::chrono::microseconds(33'333);
    constexpr int framesOffered = 90;
    double fps = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        int taken = 0;
        std::int64_t nextFrame = 0;
        while (nextFrame < framesOffered) {
            const auto arrival = start + nextFrame * period;
            std::this_thread::sleep_until(arrival);
            benchmark::DoNotOptimize(handler->personMask(view));
            ++taken;
            // The next frame taken is the newest one that has arrived by now, or else the next to arrive.
            const auto done = Clock::now() - start;
            nextFrame = std::max(nextFrame + 1, static_cast<std::int64_t>(done / period));
        }
        const double seconds = std::chrono::duration<double>(framesOffered * period).count();
        fps = taken / seconds;
    }
    state.counters["fps"] = fps;
}
BENCHMARK(BM_SyntheticCamera30fpsWithSegmentation)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
