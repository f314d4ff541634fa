// Milliseconds for the thumbnails of a 60-second composition of four moving 1024 × 576 image layers:
// - strip: the composition's 60 thumbnails at 144 × 90 as the timeline asks for them (loaded copies, swept
//   bounds, one offscreen render per second);
// - full frames: the same 60 ticks rendered at the canvas's own size, the cost a strip without the thumbnail
//   fit would have;
// - swept bounds alone (3601 ticks × 4 layers);
// and the gallery picture of a project with three rows of layers (thumbnails from memory) beside a plain PNG
// encoding of a picture of the same size. Both pairs run interleaved in one process, so both sides see the
// same machine load; the load average is printed. Needs a display (scripts/with-display).
// The reactive header comes before any Qt header: it has a member named like Qt's `emit` macro.
#include <platform/reactive/Observable.hpp>

#include <Worker/CompositionElement.hpp>
#include <Worker/CompositionThumbnails.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/ImageElementWorker.hpp>
#include <Worker/ProjectThumbnail.hpp>
#include <Worker/ThumbnailFit.hpp>

#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/Application.hpp>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
using rendering_model::SegmentedRenderingModel;
using rendering_model::SegmentedRenderingModelNode;

class PictureStore final : public worker::StoredImageSource {
public:
    explicit PictureStore(QImage picture)
        : picture_(std::move(picture))
    {
    }
    platform::async::Promise<QImage> loadImage(const model::ImageElement&) override
    {
        return platform::async::Promise<QImage>::resolved(picture_);
    }

private:
    QImage picture_;
};

QImage photo(int index)
{
    QImage image(1024, 576, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv((index * 70) % 360, 120, 200));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv((index * 70 + 180) % 360, 200, 220));
    painter.drawEllipse(QRect(256, 96, 512, 384));
    return image;
}

model::Composition sixtySecondComposition()
{
    static metal_globals::ImageCacheManager emptyCache(std::nullopt, metal_globals::MetalGlobals::shared().device());
    constexpr std::int64_t length = 3600;
    std::vector<model::ComposedElement> layers;
    for (int index = 0; index < 4; ++index) {
        const model::ImageElement element(QUuid::createUuid(), QRectF(-512, -288, 1024, 576));
        auto worker = worker::ImageElementWorker::create(
            QUuid::createUuid(), element, worker::WorkerServices { &emptyCache, std::make_shared<PictureStore>(photo(index)) });
        auto motion = std::make_shared<const SegmentedRenderingModel>(QPointF(), false,
            std::vector { SegmentedRenderingModelNode::make(0, QPointF(-200.0 + 100 * index, 0), 0, QPointF(0.5, 0.5), 1),
                SegmentedRenderingModelNode::make(length, QPointF(200.0 - 100 * index, 50), 0.5, QPointF(0.6, 0.6), 1) });
        layers.emplace_back(1, std::nullopt, std::nullopt, element, QUuid::createUuid(), false, index, nullptr, nullptr,
            std::move(motion), 0, std::nullopt, 0, std::move(worker));
    }
    return model::Composition(QRectF(-512, -288, 1024, 576), std::move(layers), QUuid::createUuid());
}

double milliseconds(Clock::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

// The strip as the timeline asks for it, start to completion.
double stripTime(const worker::CompositionThumbnails& thumbnails)
{
    const auto start = Clock::now();
    bool done = false;
    int pictures = 0;
    auto subscription = thumbnails.thumbnails(QSizeF(144, 90))
                            .subscribe([&](const model::IndexedThumbnail&) { ++pictures; }, [&](std::exception_ptr) { done = true; },
                                [&] { done = true; });
    platform::async::MainQueue::runUntil([&] { return done; }, std::chrono::minutes(5));
    if (pictures != 60) {
        std::fprintf(stderr, "the strip delivered %d pictures\n", pictures);
    }
    return milliseconds(Clock::now() - start);
}

// The same ticks at the canvas's size, from the same loaded workers.
double fullFrameTime(const model::Composition& composition)
{
    const auto start = Clock::now();
    const auto fit = worker::thumbnailFit(composition.canvasFrame, composition.canvasFrame.size());
    worker::FrameRequest request;
    request.parentTransform = fit->transform;
    for (int second = 0; second < 60; ++second) {
        benchmark::DoNotOptimize(metal_globals::OffscreenRenderer::renderImage(
            fit->width, fit->height, worker::makeCompositionRenderer(composition, request, second * 60.0)));
    }
    return milliseconds(Clock::now() - start);
}

void stripAgainstFullFrames(benchmark::State& state)
{
    const model::Composition composition = sixtySecondComposition();
    // The editor's own workers loaded, as they would be, for the full frames.
    for (const auto& layer : composition.composedElements) {
        bool loaded = false;
        std::dynamic_pointer_cast<worker::ImageElementWorker>(layer.worker)->load(false).then([&](const model::LoadResult&) {
            loaded = true;
        });
        platform::async::MainQueue::runUntil([&] { return loaded; }, std::chrono::minutes(1));
    }
    const worker::CompositionThumbnails thumbnails(composition);
    double strip = 0;
    double full = 0;
    for (auto _ : state) {
        const double stripMs = stripTime(thumbnails);
        full += fullFrameTime(composition);
        strip += stripMs;
        state.SetIterationTime(stripMs / 1000);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["strip_ms"] = strip / runs;
    state.counters["full_frames_ms"] = full / runs;
    state.counters["ms_per_thumbnail"] = strip / runs / 60;
    state.counters["full_over_strip"] = full / strip;
}

void sweptBounds(benchmark::State& state)
{
    const model::Composition composition = sixtySecondComposition();
    for (auto _ : state) {
        benchmark::DoNotOptimize(worker::compositionBounds(composition));
    }
}

// A solid picture per element, as the thumbnail cache would hand them out.
class MemoryThumbnails final : public model::ThumbnailProvider {
public:
    explicit MemoryThumbnails(QUuid id)
        : id_(id)
    {
    }
    [[nodiscard]] QUuid id() const override { return id_; }
    [[nodiscard]] std::int64_t thumbnailCount() const override { return 60; }
    [[nodiscard]] platform::async::Promise<std::map<std::int64_t, QImage>> thumbnails(
        const std::vector<std::int64_t>&, const QSizeF&) const override
    {
        return platform::async::Promise<std::map<std::int64_t, QImage>>::resolved({});
    }
    [[nodiscard]] platform::reactive::Observable<model::IndexedThumbnail> thumbnails(const QSizeF&) const override
    {
        return platform::reactive::Observable<model::IndexedThumbnail>::empty();
    }
    [[nodiscard]] platform::reactive::Observable<std::pair<QImage, std::int64_t>> thumbnailImages(const QSizeF&) const override
    {
        return platform::reactive::Observable<std::pair<QImage, std::int64_t>>::empty();
    }

private:
    QUuid id_;
};

void projectPictureAgainstPlainPng(benchmark::State& state)
{
    const model::Composition composition = sixtySecondComposition();
    QImage cached(216, 120, QImage::Format_ARGB32);
    cached.fill(QColor(200, 120, 40));
    worker::ProjectThumbnailSources sources;
    sources.cached = [cached](const std::shared_ptr<const model::ThumbnailProvider>&, std::int64_t) { return std::optional(cached); };
    sources.provider = [](const model::ComposableElementWrapper& element) {
        return std::make_shared<const MemoryThumbnails>(element.id());
    };
    const worker::ProjectThumbnailGeometry geometry(3);
    double picture = 0;
    double plain = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        bool done = false;
        worker::makeProjectThumbnail(composition, 3, sources).then([&](const QByteArray& png) {
            benchmark::DoNotOptimize(png);
            done = true;
        });
        platform::async::MainQueue::runUntil([&] { return done; }, std::chrono::minutes(1));
        const double pictureMs = milliseconds(Clock::now() - start);
        picture += pictureMs;

        start = Clock::now();
        QImage blank(geometry.width, geometry.height, QImage::Format_ARGB32_Premultiplied);
        blank.fill(QColor(200, 120, 40));
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        blank.save(&buffer, "PNG");
        plain += milliseconds(Clock::now() - start);
        state.SetIterationTime(pictureMs / 1000);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["picture_ms"] = picture / runs;
    state.counters["plain_png_ms"] = plain / runs;
    state.counters["picture_over_plain_png"] = picture / plain;
}

BENCHMARK(stripAgainstFullFrames)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(sweptBounds)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(projectPictureAgainstPlainPng)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
