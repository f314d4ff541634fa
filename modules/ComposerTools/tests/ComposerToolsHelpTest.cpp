#include "ToolsHostStage.hpp"

#include <HelpView/HelpViewController.hpp>

#include <platform/ui/NavigationController.hpp>

#include <gtest/gtest.h>

namespace composer_tools {
namespace {

using composer_tools_test::HostStage;

struct HelpCase {
    const char* name;
    QSize window;
    const char* page;
};

TEST(ComposerToolsViewControllerTest, HelpOpensTheToolsPageInAPageSheet)
{
    for (const HelpCase c : { HelpCase { "tablet", QSize(1024, 768), "help_ipad" },
             HelpCase { "phone", QSize(375, 700), "help_iphone" } }) {
        HostStage stage(ComposedElementToolType::chroma, c.window);
        stage.click(stage.host->upperToolViewController()->helpButton());
        auto* navigation = dynamic_cast<platform::ui::NavigationController*>(stage.host->presentedViewController());
        ASSERT_NE(navigation, nullptr) << c.name;
        EXPECT_EQ(navigation->modalPresentationStyle(), platform::ui::PresentationStyle::pageSheet) << c.name;
        auto* help = dynamic_cast<help_view::HelpViewController*>(navigation->topViewController());
        ASSERT_NE(help, nullptr) << c.name;
        EXPECT_EQ(help->filename(), QString::fromLatin1(c.page)) << c.name;
        bool dismissed = false;
        stage.host->dismiss(false, [&] { dismissed = true; });
        stage.waitFor([&] { return dismissed; });
    }
}

} // namespace
} // namespace composer_tools
