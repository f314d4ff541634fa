#include <PhotoLibraryViews/PhotoLibraryRequester.hpp>

#include "ScriptedImageManager.hpp"

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

namespace {

using namespace photo_library_views;
using platform::async::MainQueue;
using platform::photos::ImageRequestId;
using platform::photos::RequestResultInfo;
using photo_library_views::testing::ScriptedImageManager;

// What a promise ended with, once it has.
template <typename T> struct Ending {
    std::optional<T> value;
    std::optional<PhotoLibraryRequesterError> error;
    bool settled = false;
};

template <typename T> std::shared_ptr<Ending<T>> follow(const platform::async::Promise<T>& promise)
{
    auto ending = std::make_shared<Ending<T>>();
    promise
        .then([ending](T value) {
            ending->value = std::move(value);
            ending->settled = true;
        })
        .template catchError<PhotoLibraryRequesterError>([ending](const PhotoLibraryRequesterError& error) {
            ending->error = error;
            ending->settled = true;
        });
    return ending;
}

template <typename T> bool settles(const std::shared_ptr<Ending<T>>& ending)
{
    return MainQueue::runUntil([&] { return ending->settled; }, std::chrono::seconds(10));
}

class PhotoLibraryRequesterTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedImageManager> manager = std::make_shared<ScriptedImageManager>();
    PhotoLibraryRequester requester { manager };
    platform::photos::PhotoAsset asset { QStringLiteral("a"), platform::photos::MediaType::image, { 4, 4 }, {}, {} };
};

TEST_F(PhotoLibraryRequesterTest, DegradedResultsAreSkippedAndTheFinalOneReturned)
{
    const auto ending = follow(requester.requestImage(asset, { 4, 4 }));
    const ImageRequestId id = requester.currentRequestID();
    ASSERT_NE(id, 0);
    manager->deliverImage(id, QImage(1, 1, QImage::Format_RGB32), true);
    MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_FALSE(ending->settled);
    manager->deliverImage(id, QImage(4, 4, QImage::Format_RGB32));
    ASSERT_TRUE(settles(ending));
    ASSERT_TRUE(ending->value.has_value());
    EXPECT_EQ(ending->value->size(), QSize(4, 4));
    EXPECT_EQ(requester.currentRequestID(), 0);
}

TEST_F(PhotoLibraryRequesterTest, CancellingEndsTheCallAsCancelled)
{
    requester.cancelCurrentRequest();
    EXPECT_TRUE(manager->cancelled.empty()) << "nothing in flight, nothing to cancel";

    const auto ending = follow(requester.requestImage(asset, { 4, 4 }));
    const ImageRequestId id = requester.currentRequestID();
    requester.cancelCurrentRequest();
    EXPECT_EQ(manager->cancelled, std::vector<ImageRequestId> { id });
    EXPECT_EQ(requester.currentRequestID(), 0);
    ASSERT_TRUE(settles(ending));
    EXPECT_EQ(ending->error, PhotoLibraryRequesterError::requestCancelled);
}

TEST_F(PhotoLibraryRequesterTest, AnOlderResultAfterANewerRequestIsRefused)
{
    const auto older = follow(requester.requestImage(asset, { 4, 4 }));
    const ImageRequestId olderId = requester.currentRequestID();
    const auto newer = follow(requester.requestVideo(asset));
    const ImageRequestId newerId = requester.currentRequestID();
    manager->deliverImage(olderId, QImage(4, 4, QImage::Format_RGB32));
    ASSERT_TRUE(settles(older));
    EXPECT_EQ(older->error, PhotoLibraryRequesterError::requestCancelled);
    EXPECT_EQ(requester.currentRequestID(), newerId) << "the newer request is not disturbed";
    manager->videoHandlers.at(newerId)(QStringLiteral("/movies/clip.mp4"), RequestResultInfo { newerId, false, false, {} });
    ASSERT_TRUE(settles(newer));
    EXPECT_EQ(newer->value, QStringLiteral("/movies/clip.mp4"));
}

TEST_F(PhotoLibraryRequesterTest, AResultBeforeTheIdIsKnownStillCounts)
{
    manager->deliverAtOnce = true;
    const auto ending = follow(requester.requestImage(asset, { 4, 4 }));
    ASSERT_TRUE(settles(ending));
    EXPECT_TRUE(ending->value.has_value());
    EXPECT_EQ(requester.currentRequestID(), 0) << "the finished request is no longer in flight";
}

TEST_F(PhotoLibraryRequesterTest, ResultsWithoutContentFailByKind)
{
    const auto image = follow(requester.requestImage(asset, { 4, 4 }));
    manager->deliverImage(requester.currentRequestID(), std::nullopt);
    ASSERT_TRUE(settles(image));
    EXPECT_EQ(image->error, PhotoLibraryRequesterError::nilImage);

    const auto video = follow(requester.requestVideo(asset));
    const ImageRequestId id = requester.currentRequestID();
    manager->videoHandlers.at(id)(std::nullopt, RequestResultInfo { id, false, false, QStringLiteral("gone") });
    ASSERT_TRUE(settles(video));
    EXPECT_EQ(video->error, PhotoLibraryRequesterError::nilVideoAsset);
}

TEST(PhotoLibraryRequesterIds, IdsAreUniqueAcrossManagers)
{
    const ImageRequestId first = platform::photos::ImageManager::nextRequestId();
    const ImageRequestId second = platform::photos::ImageManager::nextRequestId();
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
}

} // namespace
