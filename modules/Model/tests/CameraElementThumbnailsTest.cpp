#include <platform/reactive/Observable.hpp>

#include <Model/CameraElementThumbnails.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

namespace model {
namespace {

using platform::async::MainQueue;

std::optional<std::map<std::int64_t, QImage>> settle(const platform::async::Promise<std::map<std::int64_t, QImage>>& p)
{
    std::optional<std::map<std::int64_t, QImage>> result;
    p.then([&result](const std::map<std::int64_t, QImage>& images) { result = images; });
    MainQueue::drain();
    return result;
}

TEST(CameraElementThumbnailsTest, OnePlaceholderUnderIndexZero)
{
    const CameraElementThumbnails camera { CameraElement(QUuid::createUuid()) };
    EXPECT_EQ(camera.id(), camera.element().id());
    EXPECT_EQ(camera.thumbnailCount(), 1);

    const auto withZero = settle(camera.thumbnails({ 2, 0 }, QSizeF(72, 45)));
    ASSERT_TRUE(withZero);
    ASSERT_EQ(withZero->size(), 1u);
    EXPECT_EQ(withZero->at(0), CameraElement::thumbnailImage());

    const auto withoutZero = settle(camera.thumbnails({ 1, 2 }, QSizeF(72, 45)));
    ASSERT_TRUE(withoutZero);
    EXPECT_TRUE(withoutZero->empty());
}

TEST(CameraElementThumbnailsTest, StreamsDeliverThePlaceholderAndNoRawImages)
{
    const CameraElementThumbnails camera { CameraElement(QUuid::createUuid()) };
    std::vector<std::int64_t> indices;
    bool completed = false;
    camera.thumbnails(QSizeF(72, 45))
        .subscribe([&indices](const IndexedThumbnail& thumbnail) { indices.push_back(thumbnail.index); }, {},
            [&completed] { completed = true; });
    EXPECT_EQ(indices, std::vector<std::int64_t> { 0 });
    EXPECT_TRUE(completed);

    int rawImages = 0;
    bool rawCompleted = false;
    camera.thumbnailImages(QSizeF(72, 45))
        .subscribe([&rawImages](const std::pair<QImage, std::int64_t>&) { ++rawImages; }, {},
            [&rawCompleted] { rawCompleted = true; });
    EXPECT_EQ(rawImages, 0);
    EXPECT_TRUE(rawCompleted);

    // Every tick of the camera's timeline shows its one thumbnail.
    EXPECT_EQ(camera.thumbnailIndex(0), 0);
    EXPECT_EQ(camera.thumbnailIndex(600), 0);
}

} // namespace
} // namespace model
