#include "GalleryFixture.hpp"

#include <GalleryView/ApplicationScreens.hpp>

#include "LegacyStoreFixture.hpp"

#include <AppSettingsView/AppSettingsTableViewController.hpp>
#include <HelpView/TutorialIndexCollectionViewController.hpp>
#include <LegacyMigration/MigrationViewController.hpp>

#include <platform/ui/NavigationController.hpp>

namespace {

using namespace gallery_view;
using namespace gallery_view::testing;

class ApplicationScreensTest : public GalleryFixture {
protected:
    platform::ui::ViewController* top() const
    {
        auto* navigation = dynamic_cast<platform::ui::NavigationController*>(presented());
        return navigation ? navigation->topViewController() : nullptr;
    }
};

TEST_F(ApplicationScreensTest, HelpAndSettingsOpenTheApplicationsScreens)
{
    gallery = std::make_shared<GalleryViewController>(withApplicationScreens(environment()));
    gallery->appNavigationManager = navigation;
    host.setRootViewController(gallery);
    ASSERT_TRUE(platform::testing::showActive(host));

    QTest::mouseClick(gallery->settingsButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return dynamic_cast<app_settings_view::AppSettingsTableViewController*>(top()); }));
    gallery->dismiss(false);
    ASSERT_TRUE(waitFor([this] { return presented() == nullptr; }));

    QTest::mouseClick(gallery->helpButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return dynamic_cast<help_view::TutorialIndexCollectionViewController*>(top()); }));
    auto* index = dynamic_cast<help_view::TutorialIndexCollectionViewController*>(top());
    EXPECT_EQ(index->appNavigationManager.lock(), navigation);
    ASSERT_NE(index->referenceViewProvider.lock(), nullptr);
    EXPECT_EQ(index->referenceViewProvider.lock()->referenceView(), gallery->referenceView());
}

TEST_F(ApplicationScreensTest, TheEarlierStoreIsMigratedBehindTheMigrationScreenAndItsProjectsListed)
{
    documents = sandbox.path(QStringLiteral("Documents"));
    QDir().mkpath(*documents);
    const QString legacyStore = *documents + QStringLiteral("/ZQCyclora.sqlite");
    {
        legacy_migration::testing::LegacyStoreFixture earlier(legacyStore);
        for (std::int64_t key = 1; key <= 3; ++key) {
            earlier.insertProject(key,
                { QStringLiteral("Earlier %1").arg(key), QUuid::createUuid().toString(QUuid::WithoutBraces), {}, true,
                    { 1 } });
        }
    }
    // The migration starts only while the application is the active one.
    const platform::testing::FocusLock focus;
    gallery = std::make_shared<GalleryViewController>(withApplicationScreens(environment()));
    gallery->appNavigationManager = navigation;
    gallery->performMigration = true;
    host.setRootViewController(gallery);
    ASSERT_TRUE(platform::testing::showActive(host));
    ASSERT_TRUE(waitFor([this] { return gallery->isMigrating(); }));
    EXPECT_NE(dynamic_cast<legacy_migration::MigrationViewController*>(presented()), nullptr);

    ASSERT_TRUE(waitFor([this] {
        if (!host.isActiveWindow()) {
            // Another test's window took the activation.
            host.raise();
            host.activateWindow();
        }
        return gallery->isInitialized();
    })) << "the screen dismisses itself when done";
    EXPECT_EQ(presented(), nullptr);
    QStringList titles = shownTitles();
    titles.sort();
    EXPECT_EQ(titles, (QStringList { "Earlier 1", "Earlier 2", "Earlier 3" }));
    EXPECT_FALSE(QFileInfo::exists(legacyStore));
}

} // namespace
