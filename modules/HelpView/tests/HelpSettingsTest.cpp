#include <HelpView/HelpSettings.hpp>

#include <Common/NotificationCenter.hpp>

#include <platform/settings/UserDefaults.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace help_view {
namespace {

using platform::settings::UserDefaults;

class HelpSettingsTest : public ::testing::Test {
protected:
    QString path() const { return folder_.filePath(QStringLiteral("defaults.ini")); }

    QTemporaryDir folder_;
    common::NotificationCenter center_;
};

TEST_F(HelpSettingsTest, AFreshInstallationShowsTheIndicatorAndHasNothingCompleted)
{
    UserDefaults defaults(path());
    const HelpSettings settings(defaults, center_);
    EXPECT_TRUE(settings.isNewTutorialIndicatorVisible());
    EXPECT_TRUE(settings.completedTutorialIds().isEmpty());
}

TEST_F(HelpSettingsTest, TheIndicatorPostsOnceWhenItChangesAndSurvivesARelaunch)
{
    std::vector<common::Notification> posted;
    auto observer = center_.notifications(common::NotificationName::tutorialIndicatorVisible)
                        .subscribe([&](const common::Notification& notification) { posted.push_back(notification); });
    {
        UserDefaults defaults(path());
        HelpSettings settings(defaults, center_);
        settings.setNewTutorialIndicatorVisible(true);
        EXPECT_TRUE(posted.empty());
        EXPECT_FALSE(defaults.contains(QStringLiteral("isNewTutorialIndicatorVisible")));

        settings.setNewTutorialIndicatorVisible(false);
        ASSERT_EQ(posted.size(), 1U);
        EXPECT_EQ(posted[0].object, &settings);
        EXPECT_EQ(posted[0].userInfo.value(QStringLiteral("tutorialIndicatorVisible")), QVariant(false));
        settings.setNewTutorialIndicatorVisible(false);
        EXPECT_EQ(posted.size(), 1U);
    }
    UserDefaults defaults(path());
    EXPECT_FALSE(HelpSettings(defaults, center_).isNewTutorialIndicatorVisible());
    observer.dispose();
}

TEST_F(HelpSettingsTest, CompletedTutorialsAreStoredAsOneArrayAndOtherValuesReadAsNone)
{
    {
        UserDefaults defaults(path());
        defaults.setString(QStringLiteral("completedTutorialIds"), QStringLiteral("onboarding"));
        HelpSettings settings(defaults, center_);
        EXPECT_FALSE(settings.isTutorialCompleted(QStringLiteral("onboarding")));
        settings.setTutorial(QStringLiteral("keying"), true);
        settings.setTutorial(QStringLiteral("keying"), true);
        settings.setTutorial(QStringLiteral("absent"), false);
        EXPECT_EQ(
            defaults.stringArray(QStringLiteral("completedTutorialIds")), QStringList { QStringLiteral("keying") });
    }
    UserDefaults defaults(path());
    HelpSettings settings(defaults, center_);
    EXPECT_TRUE(settings.isTutorialCompleted(QStringLiteral("keying")));
    settings.setTutorial(QStringLiteral("keying"), false);
    EXPECT_EQ(defaults.stringArray(QStringLiteral("completedTutorialIds")), QStringList {});
}

} // namespace
} // namespace help_view
