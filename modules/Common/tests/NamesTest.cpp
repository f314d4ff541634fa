#include <Common/Names.hpp>

#include <platform/async/Queue.hpp>

#include <gtest/gtest.h>

#include <thread>

namespace {

using common::NotificationName;

TEST(Names, NotificationNamesAndKeysHaveTheirTexts)
{
    const std::pair<NotificationName, const char*> names[] = {
        { NotificationName::elementDocumentEdited, "com.plumo.ElementDocumentEdited" },
        { NotificationName::galleryThumbnailUpdated, "com.plumo.GalleryThumbnailUpdated" },
        { NotificationName::tutorialNotificationReceived, "com.plumo.TutorialNotificationReceived" },
        { NotificationName::tutorialIndicatorVisible, "com.plumo.tutorialIndicatorVisible" },
        { NotificationName::videoElementTextureUpdated, "com.plumo.VideoElementTextureUpdated" },
        { NotificationName::galleryDocument, "galleryDocument" },
        { common::tutorialIndicatorVisibleKey, "tutorialIndicatorVisible" },
    };
    for (const auto& [name, text] : names) {
        EXPECT_EQ(name.toString(), QString(text));
    }
    EXPECT_EQ(common::galleryDocumentIdKey, QLatin1StringView("galleryDocumentId"));
    EXPECT_EQ(common::galleryDocumentThumbnailDataKey, QLatin1StringView("galleryDocumentThumbnailData"));
    EXPECT_EQ(common::tutorialNotificationKey, QLatin1StringView("notification"));
    EXPECT_EQ(common::composedElementPasteboardType, QLatin1StringView("com.plumo.plumo3.ComposedElement"));
}

TEST(Names, StateRestorationKeysHaveTheirTexts)
{
    namespace Key = common::StateRestorationKey;
    EXPECT_EQ(Key::compositionDocumentURI, QLatin1StringView("compositionDocumentURI"));
    EXPECT_EQ(Key::gallerySearchKey, QLatin1StringView("gallerySearchKey"));
    EXPECT_EQ(Key::isComposerViewOpen, QLatin1StringView("isComposerViewOpen"));
    EXPECT_EQ(Key::isProjectViewOpen, QLatin1StringView("isProjectViewOpen"));
    EXPECT_EQ(Key::persistentContainerName, QLatin1StringView("persistentContainerName"));
}

TEST(Names, NotificationNamesCompareAndHashByText)
{
    using platform::hashing::hashOf;
    const NotificationName sameText { QLatin1StringView("galleryDocument") };
    EXPECT_EQ(sameText, NotificationName::galleryDocument);
    EXPECT_EQ(hashOf(sameText), hashOf(NotificationName::galleryDocument));
    EXPECT_NE(NotificationName::galleryDocument, NotificationName::elementDocumentEdited);
    EXPECT_NE(hashOf(NotificationName::galleryDocument), hashOf(NotificationName::elementDocumentEdited));
    EXPECT_EQ(common::DispatchSpecificValue {}, common::DispatchSpecificValue {});
}

bool isMainQueueOnAnotherThread()
{
    bool result = true;
    std::thread([&result] { result = common::isMainQueue(); }).join();
    return result;
}

// Marking cannot be undone, so the whole life cycle is one test.
TEST(Names, IsMainQueueOnlyOnTheMarkedMainQueue)
{
    platform::async::SerialQueue background;
    EXPECT_FALSE(common::isMainQueue());
    EXPECT_FALSE(platform::async::sync(background, [] { return common::isMainQueue(); }));

    common::markMainQueue();
    EXPECT_TRUE(common::isMainQueue());
    EXPECT_FALSE(platform::async::sync(background, [] { return common::isMainQueue(); }));
    EXPECT_FALSE(isMainQueueOnAnotherThread());
    EXPECT_TRUE(platform::async::sync(platform::async::mainQueue(), [] { return common::isMainQueue(); }));
}

} // namespace
