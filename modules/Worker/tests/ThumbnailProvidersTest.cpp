// The reactive header comes before any Qt header: it has a member named like Qt's `emit` macro.
#include <platform/reactive/Observable.hpp>

#include "FakeWorkers.hpp"

#include <Worker/CompositionThumbnails.hpp>
#include <Worker/DrawingSequenceThumbnails.hpp>
#include <Worker/SinglePictureThumbnails.hpp>
#include <Worker/ThumbnailErrors.hpp>
#include <Worker/ThumbnailFit.hpp>
#include <Worker/VideoThumbnails.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace {

using platform::async::Promise;

// Runs the main queue until the promise settles (a generous bound keeps a broken promise from hanging the run).
template <typename T> void settle(const Promise<T>& promise)
{
    platform::async::MainQueue::runUntil([&] { return !promise.isPending(); }, std::chrono::seconds(30));
}

struct Recorded {
    std::vector<std::int64_t> indices;
    bool completed = false;
    bool failed = false;
};

Recorded record(const platform::reactive::Observable<model::IndexedThumbnail>& stream)
{
    auto recorded = std::make_shared<Recorded>();
    auto subscription = stream.subscribe([recorded](const model::IndexedThumbnail& t) { recorded->indices.push_back(t.index); },
        [recorded](std::exception_ptr) { recorded->failed = true; }, [recorded] { recorded->completed = true; });
    platform::async::MainQueue::runUntil(
        [&] { return recorded->completed || recorded->failed; }, std::chrono::seconds(30));
    return *recorded;
}

TEST(ThumbnailFit, CoversTheRequestedSizeWithoutGrowingPastTheBounds)
{
    struct Case {
        QRectF bounds;
        QSizeF size;
        int width;
        int height;
    };
    const std::vector<Case> cases {
        { QRectF(-512, -288, 1024, 576), QSizeF(144, 90), 160, 90 },
        { QRectF(-20, -10, 40, 20), QSizeF(144, 90), 40, 20 },
        { QRectF(0, 0, 400, 300), QSizeF(144, 90), 144, 108 },
        { QRectF(-10, -10, 120, 70), QSizeF(144, 90), 120, 70 },
    };
    for (const Case& c : cases) {
        const auto fit = worker::thumbnailFit(c.bounds, c.size);
        ASSERT_TRUE(fit);
        EXPECT_EQ(fit->width, c.width) << c.bounds.width();
        EXPECT_EQ(fit->height, c.height) << c.bounds.width();
        // The bounds' corners land on the clip square's, y flipped.
        EXPECT_EQ(fit->transform.map(c.bounds.topLeft()), QPointF(-1, 1));
        EXPECT_EQ(fit->transform.map(c.bounds.bottomRight()), QPointF(1, -1));
    }
    EXPECT_FALSE(worker::thumbnailFit(QRectF(0, 0, 0, 10), QSizeF(144, 90)));
}

TEST(SinglePictureThumbnails, EveryRequestEnds)
{
    bool fails = false;
    worker::SinglePictureThumbnails still(QUuid::createUuid(), [&](const QSizeF&) {
        if (fails) {
            return Promise<QImage>::rejected(std::make_exception_ptr(std::runtime_error("unreadable")));
        }
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        return Promise<QImage>::resolved(picture);
    });
    EXPECT_EQ(still.thumbnailCount(), 1);
    EXPECT_EQ(still.thumbnailIndex(500), 0);

    const auto none = still.thumbnails(std::vector<std::int64_t> { 1, 2 }, QSizeF(8, 8));
    EXPECT_TRUE(none.isFulfilled());
    const auto one = still.thumbnails(std::vector<std::int64_t> { 2, 0 }, QSizeF(8, 8));
    settle(one);
    ASSERT_TRUE(one.isFulfilled());

    const Recorded delivered = record(still.thumbnails(QSizeF(8, 8)));
    EXPECT_EQ(delivered.indices, std::vector<std::int64_t> { 0 });
    EXPECT_TRUE(delivered.completed);

    fails = true;
    const auto rejected = still.thumbnails(std::vector<std::int64_t> { 0 }, QSizeF(8, 8));
    settle(rejected);
    EXPECT_TRUE(rejected.isRejected());
    // A failed picture fails the stream, so that the cache asks again later.
    const Recorded failed = record(still.thumbnails(QSizeF(8, 8)));
    EXPECT_TRUE(failed.failed);
    EXPECT_TRUE(failed.indices.empty());
}

TEST(DrawingSequenceThumbnails, IndexWrapsOverTheDrawings)
{
    std::vector<model::Drawing> drawings;
    for (int i = 0; i < 3; ++i) {
        drawings.emplace_back(QUuid::createUuid(), QRectF(0, 0, 10, 10), std::nullopt, 1);
    }
    const worker::DrawingSequenceThumbnails sequence(
        model::DrawingSequence(QUuid::createUuid(), drawings, 12, std::nullopt, platform::geometry::Offset {}), nullptr);
    EXPECT_EQ(sequence.thumbnailCount(), 3);
    const std::vector<std::pair<double, std::int64_t>> cases { { -5, 0 }, { 4, 0 }, { 5, 1 }, { 10, 2 }, { 15, 0 }, { 20, 1 } };
    for (const auto& [tick, index] : cases) {
        EXPECT_EQ(sequence.thumbnailIndex(tick), index) << tick;
    }
    // Without a store no drawing can be read: nothing is delivered, yet both requests end.
    const auto images = sequence.thumbnails(std::vector<std::int64_t> { 2, -1, 5, 2 }, QSizeF(8, 8));
    settle(images);
    ASSERT_TRUE(images.isFulfilled());
    const Recorded delivered = record(sequence.thumbnails(QSizeF(8, 8)));
    EXPECT_TRUE(delivered.completed);
    EXPECT_TRUE(delivered.indices.empty());

    const worker::DrawingSequenceThumbnails empty(model::DrawingSequence(QUuid::createUuid(), {}, 12, std::nullopt, platform::geometry::Offset {}), nullptr);
    EXPECT_EQ(empty.thumbnailCount(), 0);
    EXPECT_EQ(empty.thumbnailIndex(30), 0);
}

// A movie store that cannot find anything.
class MissingVideos final : public worker::StoredVideoSource {
public:
    Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement&) override
    {
        ++asked;
        return Promise<std::filesystem::path>::rejected(std::make_exception_ptr(std::runtime_error("no such movie")));
    }
    int asked = 0;
};

TEST(VideoThumbnails, EveryRequestEnds)
{
    auto store = std::make_shared<MissingVideos>();
    const worker::VideoThumbnails video(model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 16, 9), 630, {}), store);
    EXPECT_EQ(video.thumbnailCount(), 10);
    EXPECT_EQ(video.thumbnailIndex(61), 1);

    const auto empty = video.thumbnails(std::vector<std::int64_t> {}, QSizeF(8, 8));
    EXPECT_TRUE(empty.isFulfilled());

    for (const std::int64_t outside : { std::int64_t { -1 }, std::int64_t { 10 } }) {
        const auto rejected = video.thumbnails(std::vector<std::int64_t> { 0, outside }, QSizeF(8, 8));
        ASSERT_TRUE(rejected.isRejected()) << outside;
        bool outOfRange = false;
        const auto checked = rejected.catchError<worker::VideoThumbnailException>(
            [&](const worker::VideoThumbnailException& error) { outOfRange = error.code() == worker::VideoThumbnailError::indexOutOfRange; });
        settle(checked);
        EXPECT_TRUE(outOfRange) << outside;
    }
    EXPECT_EQ(store->asked, 0);

    const auto missing = video.thumbnails(std::vector<std::int64_t> { 0, 9 }, QSizeF(8, 8));
    settle(missing);
    EXPECT_TRUE(missing.isRejected());
    EXPECT_TRUE(record(video.thumbnails(QSizeF(8, 8))).failed);

    const worker::VideoThumbnails clipWithoutLength(model::VideoElement(QUuid::createUuid(), QRectF(), 30, {}), store);
    EXPECT_EQ(clipWithoutLength.thumbnailCount(), 1);
}

TEST(CompositionThumbnails, CountsIndicesAndRequestsThatDrawNothing)
{
    struct Case {
        std::int64_t duration;
        std::int64_t count;
    };
    for (const Case c : { Case { 0, 1 }, Case { 59, 1 }, Case { 119, 1 }, Case { 120, 2 }, Case { 300, 5 } }) {
        std::vector<model::ComposedElement> layers;
        if (c.duration > 0) {
            worker_test::LayerSpec spec;
            spec.duration = c.duration;
            spec.worker = std::make_shared<worker_test::RecordingWorker>("w");
            layers.push_back(worker_test::makeLayer(spec));
        }
        const worker::CompositionThumbnails strip(worker_test::makeComposition(std::move(layers)));
        EXPECT_EQ(strip.thumbnailCount(), c.count) << c.duration;
    }
    std::vector<model::ComposedElement> layers;
    worker_test::LayerSpec spec;
    spec.duration = 300;
    spec.worker = std::make_shared<worker_test::RecordingWorker>("w");
    layers.push_back(worker_test::makeLayer(spec));
    const worker::CompositionThumbnails strip(worker_test::makeComposition(std::move(layers)));
    const std::vector<std::pair<double, std::int64_t>> cases { { -10, 0 }, { 59, 0 }, { 60, 1 }, { 330, 0 } };
    for (const auto& [tick, index] : cases) {
        EXPECT_EQ(strip.thumbnailIndex(tick), index) << tick;
    }
    std::optional<std::size_t> delivered;
    const auto nothing = strip.thumbnails(std::vector<std::int64_t> { -1, 99 }, QSizeF(8, 8))
                             .then([&](const std::map<std::int64_t, QImage>& images) { delivered = images.size(); });
    settle(nothing);
    EXPECT_EQ(delivered, 0U);
}

} // namespace
