// Milliseconds per 1920 x 1080 frame of 1, 4 and 8 chroma-keyed, masked image layers through the offscreen
// renderer (4x multisampled, resolved, read back into the pixel buffer), and the share of the read-back.
// Needs a display (scripts/with-display).
#include "LayerDrawing.hpp"

#include <MetalGlobals/OffscreenRenderer.hpp>

#include <platform/gpu/Application.hpp>
#include <platform/gpu/CommandQueue.hpp>

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int width = 1920;
constexpr int height = 1080;

// A photo-like layer: a subject over a green screen, and a mask that hides one corner.
metal_globals_test::Layer makeLayer(int index)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0, 255, 0));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv((index * 47) % 360, 200, 220));
    painter.drawEllipse(QRect(width / 4, height / 6, width / 2, height * 2 / 3));
    painter.end();
    QImage mask(width, height, QImage::Format_Grayscale8);
    mask.fill(255);
    QPainter(&mask).fillRect(0, 0, width / 3, height / 3, Qt::black);

    metal_globals_test::Layer layer { metal_globals_test::textureFromImage(image) };
    layer.mask = metal_globals_test::maskTexture(mask);
    layer.chromaFilter = common::ChromaFilter(true, QColor::fromRgbF(0, 1, 0, 1), 0.4f, 0.1f);
    const double scale = 1.0 - 0.05 * index;
    layer.transform = QTransform(scale, 0, 0, scale, 0.02 * index, -0.02 * index);
    return layer;
}

void offscreenFrame(benchmark::State& state)
{
    std::vector<metal_globals_test::Layer> layers;
    for (int i = 0; i < state.range(0); ++i) {
        layers.push_back(makeLayer(i));
    }
    metal_globals::OffscreenRenderer renderer;
    if (!renderer.prepare(width, height)) {
        state.SkipWithError("cannot prepare the offscreen renderer");
        return;
    }
    const auto queue = metal_globals::MetalGlobals::shared().commandQueue();
    double readbackSeconds = 0;
    double frameSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto frame = renderer.render(metal_globals_test::layersRenderer(layers), true);
        const auto rendered = std::chrono::steady_clock::now();
        if (!frame) {
            state.SkipWithError("frame failed");
            return;
        }
        benchmark::DoNotOptimize(frame->pixelBuffer->baseAddress());
        const double seconds = std::chrono::duration<double>(rendered - start).count();
        frameSeconds += seconds;
        state.SetIterationTime(seconds);

        // The read-back alone, of the frame just drawn.
        const auto readbackStart = std::chrono::steady_clock::now();
        const auto commandBuffer = queue->makeCommandBuffer();
        frame->texture->encodeReadback(*commandBuffer);
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
        readbackSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - readbackStart).count();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["readback_ms"] = 1000.0 * readbackSeconds / iterations;
    state.counters["readback_share"] = frameSeconds > 0 ? readbackSeconds / frameSeconds : 0;
}

BENCHMARK(offscreenFrame)->Arg(1)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// The GPU needs the application object, made after the shared surface format is set and gone before exit.
int main(int argc, char** argv)
{
    platform::gpu::prepareApplication();
    const QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
