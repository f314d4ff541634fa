#include <PersonSegmentation/SequenceRequestHandler.hpp>

#include "FrameSampling.hpp"
#include "SegmentationModel.hpp"
#include "StillImageSegmentation.hpp"

#include <platform/gpu/PixelBuffer.hpp>
#include <platform/media/CaptureSource.hpp>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QSize>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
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

// The synthetic 30 fps camera of the media layer at 1280 × 720 with every frame segmented on its capture thread,
// as the camera does with segmentation on. The "fps" counter is the measured frame rate of the segmented frames,
// (count - 1) / (last time - first time) over three seconds; the camera warns below 20.
void BM_SyntheticCameraWithSegmentation(benchmark::State& state)
{
    auto handler = handlerOrSkip(state);
    if (!handler) {
        return;
    }
    double fps = 0.0;
    for (auto _ : state) {
        platform::media::SyntheticCaptureSource camera;
        std::mutex mutex;
        std::vector<double> times;
        camera.setVideoHandler([&](const platform::media::CapturedVideoFrame& frame) {
            benchmark::DoNotOptimize(handler->personMask(FrameView::of(*frame.pixels)));
            const std::lock_guard lock(mutex);
            times.push_back(frame.hostTime);
        });
        camera.start(camera.devices().front(), QSize(1280, 720), false);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        camera.stop();
        const std::lock_guard lock(mutex);
        fps = times.size() < 2 ? 0.0 : static_cast<double>(times.size() - 1) / (times.back() - times.front());
    }
    state.counters["fps"] = fps;
}
BENCHMARK(BM_SyntheticCameraWithSegmentation)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
