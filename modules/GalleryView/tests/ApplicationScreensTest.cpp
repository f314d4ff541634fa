#include "GalleryFixture.hpp"

#include <GalleryView/ApplicationScreens.hpp>

#include <AppSettingsView/AppSettingsTableViewController.hpp>
#include <HelpView/TutorialIndexCollectionViewController.hpp>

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

} // namespace
