// The reactive header comes before any Qt header: it has a member named like Qt's `emit` macro.
#include <platform/reactive/Observable.hpp>

#include "WorkerGpuSupport.hpp"

#include <Worker/CompositionThumbnails.hpp>
#include <Worker/ImageElementWorker.hpp>

#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace {

using worker_gpu_test::FakeStoredImages;

// Four quadrants of different colours, so that a picture shows its orientation.
QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            image.setPixelColor(x, y, bottom ? (right ? QColor(Qt::white) : QColor(Qt::green)) : (right ? QColor(Qt::blue) : QColor(Qt::red)));
        }
    }
    return image;
}

QImage solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// An image layer whose worker has loaded nothing: the strip must load its own copy from the store.
model::ComposedElement unloadedImageLayer(const std::shared_ptr<FakeStoredImages>& images, QRectF bounds,
    std::int64_t start, std::int64_t duration, std::int64_t row, QTransform placement = {})
{
    static metal_globals::ImageCacheManager emptyCache(std::nullopt, metal_globals::MetalGlobals::shared().device());
    const model::ImageElement element(QUuid::createUuid(), bounds);
    auto worker = worker::ImageElementWorker::create(QUuid::createUuid(), element, worker::WorkerServices { &emptyCache, images });
    return model::ComposedElement(1, std::nullopt, std::nullopt, element, QUuid::createUuid(), false, row, nullptr, nullptr,
        worker_gpu_test::stillMotion(duration, placement), start, std::nullopt, 0, worker);
}

struct Strip {
    std::map<std::int64_t, QImage> pictures;
    bool completed = false;
    bool failed = false;
};

Strip collect(const worker::CompositionThumbnails& thumbnails, const QSizeF& size)
{
    auto strip = std::make_shared<Strip>();
    auto subscription = thumbnails.thumbnails(size).subscribe(
        [strip](const model::IndexedThumbnail& t) { strip->pictures[t.index] = t.image; },
        [strip](std::exception_ptr) { strip->failed = true; }, [strip] { strip->completed = true; });
    platform::async::MainQueue::runUntil([&] { return strip->completed || strip->failed; }, std::chrono::seconds(60));
    return *strip;
}

TEST(ThumbnailStrip, EachSecondIsTheWholeCompositionFramedByItsSweptBounds)
{
    auto background = std::make_shared<FakeStoredImages>();
    background->image = quadrants(64, 32);
    auto patch = std::make_shared<FakeStoredImages>();
    patch->image = solid(16, 16, Qt::yellow);
    // The background for 150 ticks; from tick 60 a yellow square over its top-left corner. Pictures are drawn
    // centred on their layer's origin, so the elements' bounds are centred too.
    const model::Composition composition(QRectF(-100, -100, 200, 200),
        { unloadedImageLayer(background, QRectF(-32, -16, 64, 32), 0, 150, 0),
            unloadedImageLayer(patch, QRectF(-8, -8, 16, 16), 60, 90, 1, QTransform::fromTranslate(-24, -8)) },
        QUuid::createUuid());
    const worker::CompositionThumbnails thumbnails(composition);
    ASSERT_EQ(thumbnails.thumbnailCount(), 2);

    const Strip strip = collect(thumbnails, QSizeF(32, 16));
    ASSERT_TRUE(strip.completed);
    ASSERT_EQ(strip.pictures.size(), 2U);
    strip.pictures.at(1).save(platform::testing::artifactPath("thumbnail-strip-1.png"));
    for (const auto& entry : strip.pictures) {
        // Not a structured binding: the lambda below uses both.
        const std::int64_t index = entry.first;
        const QImage& picture = entry.second;
        // Swept bounds 64 × 32 at half scale.
        ASSERT_EQ(picture.size(), QSize(32, 16)) << index;
        const auto near = [&](int x, int y, QColor expected) {
            const QColor shown = picture.pixelColor(x, y);
            EXPECT_NEAR(shown.red(), expected.red(), 24) << index << " at " << x << "," << y;
            EXPECT_NEAR(shown.green(), expected.green(), 24) << index << " at " << x << "," << y;
            EXPECT_NEAR(shown.blue(), expected.blue(), 24) << index << " at " << x << "," << y;
        };
        near(4, 4, index == 0 ? QColor(Qt::red) : QColor(Qt::yellow));
        near(12, 4, index == 0 ? QColor(Qt::red) : QColor(Qt::red));
        near(28, 4, Qt::blue);
        near(4, 12, Qt::green);
        near(28, 12, Qt::white);
    }
    // The editor's workers were left as they were: the strip drew from copies it loaded itself.
    for (const auto& layer : composition.composedElements) {
        EXPECT_NE(std::dynamic_pointer_cast<worker::ImageElementWorker>(layer.worker)->loadStatus(),
            model::LoadStatus::fullResLoaded);
    }
}

TEST(ThumbnailStrip, AFailedLoadFailsTheStreamAndRejectsTheRequest)
{
    auto missing = std::make_shared<FakeStoredImages>();
    missing->refuse = true;
    const worker::CompositionThumbnails thumbnails(model::Composition(
        QRectF(-100, -100, 200, 200), { unloadedImageLayer(missing, QRectF(-32, -16, 64, 32), 0, 60, 0) }, QUuid::createUuid()));

    const Strip strip = collect(thumbnails, QSizeF(32, 16));
    EXPECT_TRUE(strip.failed);
    EXPECT_TRUE(strip.pictures.empty());

    bool rejected = false;
    thumbnails.thumbnails(std::vector<std::int64_t> { 0 }, QSizeF(32, 16)).catchError([&](std::exception_ptr) { rejected = true; });
    platform::async::MainQueue::runUntil([&] { return rejected; }, std::chrono::seconds(60));
    EXPECT_TRUE(rejected);
}

} // namespace
