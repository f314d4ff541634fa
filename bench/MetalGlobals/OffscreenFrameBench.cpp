// Milliseconds per 1920 x 1080 frame of 1, 4 and 8 chroma-keyed, masked image layers, each frame built, drawn
// and read back, by two paths interleaved in the same run (so both see the same machine load):
// - multisampled: 4x multisampled target, resolved into a pixel buffer's texture, read back as BGRA into the
//   pixel buffer (the former offscreen path);
// - single-sample: the render thread's path, single-sample RGBA target with analytic edges, read back into a
//   mapped buffer;
// with their ratio, and the render thread's frames per second with three frames in flight. The machine's load
// average is printed with the context. Needs a display (scripts/with-display).
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/OffscreenFrameQueue.hpp>
#include <MetalGlobals/TexturedQuadDraw.hpp>

#include <platform/gpu/Application.hpp>
#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/CommandQueue.hpp>
#include <platform/gpu/PixelBuffer.hpp>
#include <platform/gpu/RenderCommandEncoder.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/gpu/TextureCache.hpp>

#include <QApplication>
#include <QFile>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace metal_globals;
using namespace platform::gpu;
using Clock = std::chrono::steady_clock;

constexpr int width = 1920;
constexpr int height = 1080;

std::shared_ptr<Texture> maskTexture(const QImage& grayscale)
{
    TextureDescriptor descriptor;
    descriptor.pixelFormat = PixelFormat::r8Unorm;
    descriptor.width = grayscale.width();
    descriptor.height = grayscale.height();
    auto texture = MetalGlobals::shared().device()->makeTexture(descriptor);
    texture->replaceRegion(grayscale.constBits(), static_cast<int>(grayscale.bytesPerLine()));
    return texture;
}

// A photo-like layer: a subject over a green screen, and a mask that hides one corner.
TexturedQuad makeLayer(int index)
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

    TexturedQuad layer { Texture::fromImage(MetalGlobals::shared().device(), image) };
    layer.mask = maskTexture(mask);
    layer.chromaFilter = common::ChromaFilter(true, QColor::fromRgbF(0, 1, 0, 1), 0.4f, 0.1f);
    const double scale = 1.0 - 0.05 * index;
    layer.transform = QTransform(scale, 0, 0, scale, 0.02 * index, -0.02 * index);
    return layer;
}

std::vector<TexturedQuad> makeLayers(int count)
{
    std::vector<TexturedQuad> layers;
    for (int i = 0; i < count; ++i) {
        layers.push_back(makeLayer(i));
    }
    return layers;
}

// The former offscreen path: 4x multisampled, resolved into the pixel buffer's texture, read back as BGRA.
class MultisampledPath {
public:
    MultisampledPath()
    {
        const auto& device = MetalGlobals::shared().device();
        TextureDescriptor descriptor;
        descriptor.textureType = TextureType::type2DMultisample;
        descriptor.pixelFormat = PixelFormat::bgra8Unorm;
        descriptor.width = width;
        descriptor.height = height;
        descriptor.sampleCount = MetalGlobals::msaaSampleCount;
        descriptor.usage = TextureUsage::renderTarget;
        pass_.colorAttachment.texture = device->makeTexture(descriptor);
        pass_.colorAttachment.loadAction = LoadAction::clear;
        pass_.colorAttachment.storeAction = StoreAction::multisampleResolve;
        cache_ = TextureCache::create(device, TextureUsage::renderTarget);
        pixelBuffer_ = PixelBuffer::create(width, height, PixelBufferFormat::bgra32);
    }

    void frame(const std::vector<TexturedQuad>& layers)
    {
        const auto renderer = texturedQuadsRenderer(layers);
        auto view = cache_->makeTexture(pixelBuffer_, PixelFormat::bgra8Unorm, width, height, 0).texture;
        pass_.colorAttachment.resolveTexture = view->texture();
        const auto commandBuffer = MetalGlobals::shared().commandQueue()->makeCommandBuffer();
        {
            auto encoder = commandBuffer->makeRenderCommandEncoder(pass_);
            renderer->renderBlock()(*encoder);
        }
        view->encodeReadback(*commandBuffer);
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
        benchmark::DoNotOptimize(pixelBuffer_->baseAddress());
    }

private:
    RenderPassDescriptor pass_;
    std::shared_ptr<TextureCache> cache_;
    std::shared_ptr<PixelBuffer> pixelBuffer_;
};

// One frame through the render thread, waited for: built on the GUI thread, drawn and read back there.
void singleSampleFrame(OffscreenFrameQueue& frames, const std::vector<TexturedQuad>& layers)
{
    frames.submit(texturedQuadsRenderer(layers),
        [](const std::optional<OffscreenFrameQueue::Frame>& frame) { benchmark::DoNotOptimize(frame->rgba); });
    frames.waitUntilIdle();
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Each iteration draws one frame by each path, alternating which goes first.
void multisampledAgainstSingleSample(benchmark::State& state)
{
    const auto layers = makeLayers(static_cast<int>(state.range(0)));
    MultisampledPath multisampled;
    OffscreenFrameQueue frames(width, height, 1);
    multisampled.frame(layers); // first frames compile what the drivers compile lazily
    singleSampleFrame(frames, layers);
    std::vector<double> oldTimes;
    std::vector<double> newTimes;
    bool oldFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const auto start = Clock::now();
            if ((pass == 0) == oldFirst) {
                multisampled.frame(layers);
                oldTimes.push_back(millisecondsSince(start));
            } else {
                singleSampleFrame(frames, layers);
                newTimes.push_back(millisecondsSince(start));
            }
        }
        oldFirst = !oldFirst;
        state.SetIterationTime((oldTimes.back() + newTimes.back()) / 1000.0);
    }
    const double oldMedian = median(oldTimes);
    const double newMedian = median(newTimes);
    state.counters["multisampled_ms"] = oldMedian;
    state.counters["single_sample_ms"] = newMedian;
    state.counters["ratio"] = oldMedian > 0 ? newMedian / oldMedian : 0;
}

// Frames per second through the render thread with three frames in flight: the GUI thread builds the next
// frames while the render thread draws and reads back the earlier ones.
void renderThreadThroughput(benchmark::State& state)
{
    const auto layers = makeLayers(static_cast<int>(state.range(0)));
    OffscreenFrameQueue frames(width, height, 3);
    singleSampleFrame(frames, layers);
    const auto start = Clock::now();
    std::int64_t count = 0;
    for (auto _ : state) {
        frames.submit(texturedQuadsRenderer(layers),
            [](const std::optional<OffscreenFrameQueue::Frame>& frame) { benchmark::DoNotOptimize(frame->rgba); });
        ++count;
    }
    frames.waitUntilIdle();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["frames_per_second"] = seconds > 0 ? static_cast<double>(count) / seconds : 0;
    state.counters["ms_per_frame"] = count > 0 ? 1000.0 * seconds / static_cast<double>(count) : 0;
}

BENCHMARK(multisampledAgainstSingleSample)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(renderThreadThroughput)->Arg(1)->Arg(4)->Arg(8)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace
