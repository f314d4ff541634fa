#include <AppFeature/UserActivity.hpp>

#include <QUrl>

#include <gtest/gtest.h>

namespace {

using app_feature::UserActivity;

TEST(UserActivity, EntriesComeBackWithTheirTypesAndTheUriAsAUrl)
{
    UserActivity activity;
    activity.userInfo = QVariantMap {
        { QStringLiteral("isComposerViewOpen"), true },
        { QStringLiteral("isProjectViewOpen"), false },
        { QStringLiteral("compositionDocumentURI"), QUrl(QStringLiteral("x-plumo-store://A/CompositionDocument/p3")) },
        { QStringLiteral("persistentContainerName"), QStringLiteral("plumo3") },
        { QStringLiteral("gallerySearchKey"), QStringLiteral("sky") },
    };
    const std::optional<UserActivity> read = UserActivity::fromJson(activity.toJson());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->activityType, QStringLiteral("com.plumo.ZQCyclora.mainActivity"));
    EXPECT_FALSE(read->isEligibleForHandoff);
    ASSERT_TRUE(read->userInfo.has_value());
    EXPECT_EQ(*read->userInfo, *activity.userInfo);
    EXPECT_EQ(read->userInfo->value(QStringLiteral("isComposerViewOpen")).metaType(), QMetaType::fromType<bool>());
}

TEST(UserActivity, DamagedOrForeignBytesGiveNothing)
{
    for (const QByteArray& bytes : { QByteArray(), QByteArray("{\"activityType\": \"com.plumo"), QByteArray("[1, 2]"),
             QByteArray("{\"userInfo\": {}}"), QByteArray("\x00\xff garbage", 10) }) {
        EXPECT_FALSE(UserActivity::fromJson(bytes).has_value()) << bytes.toStdString();
    }
}

TEST(UserActivity, AnActivityWithoutEntriesHasNoUserInfo)
{
    const auto read = UserActivity::fromJson(R"({"activityType": "com.plumo.ZQCyclora.mainActivity"})");
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->userInfo.has_value());
}

} // namespace
