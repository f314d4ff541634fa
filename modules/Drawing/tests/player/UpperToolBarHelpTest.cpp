// The upper tool bar's help page in a page sheet, and the floating tutorial player in front after a presentation.
// Both pages are web views, hence a test group of their own.
#include "display/support/UpperBarFixture.hpp"

#include <HelpView/FloatingViewController.hpp>
#include <HelpView/HelpViewController.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ChildWidgets.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;

TEST(UpperToolBar, HelpOpensTheDrawingHelpInAPageSheetAndPresentationRunsTheCallersCompletion)
{
    UpperBarFixture fixture;
    QTest::mouseClick(fixture.bar->helpButton(), Qt::LeftButton);
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] { return fixture.host->presentedViewController() != nullptr; }, std::chrono::seconds(20)));
    auto* presented = dynamic_cast<platform::ui::NavigationController*>(fixture.host->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(presented->modalPresentationStyle(), platform::ui::PresentationStyle::pageSheet);
    auto* help = dynamic_cast<help_view::HelpViewController*>(presented->topViewController());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->filename(), QStringLiteral("help_drawing"));
    bool dismissed = false;
    fixture.host->dismiss(false, [&] { dismissed = true; });
    ASSERT_TRUE(dismissed);

    bool completed = false;
    fixture.bar->present(std::make_shared<platform::ui::ViewController>(), false, [&] { completed = true; });
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&] { return completed; }, std::chrono::seconds(20)));

    auto orphan = std::make_shared<UpperToolViewController>();
    orphan->helpButton()->click();
    EXPECT_EQ(orphan->presentedViewController(), nullptr) << "without a parent nothing is presented";
}

TEST(UpperToolBar, APresentationBringsTheFloatingPlayerToTheFrontAfterTheCallersCompletion)
{
    platform::testing::FocusLock focus;
    UpperBarFixture fixture;
    ASSERT_TRUE(platform::testing::showActive(fixture.windowHost));
    help_view::FloatingViewController::show(QStringLiteral("keying"), QStringLiteral("Keying"),
        QUrl(QStringLiteral("about:blank")), QUrl(), help_view::FloatingViewPosition::cornerBottomRight(),
        fixture.host->view());
    const auto player = help_view::FloatingViewController::current();
    ASSERT_NE(player, nullptr);
    QWidget* card = nullptr;
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] {
            for (auto* widget : fixture.windowHost.findChildren<QWidget*>()) {
                if (widget->inherits("help_view::FloatingCardView") && widget->parentWidget() != nullptr) {
                    card = widget;
                }
            }
            return card != nullptr;
        },
        std::chrono::seconds(20)));
    QWidget& layer = *card->parentWidget();
    auto* cover = new QWidget(&layer);
    cover->show();
    cover->raise();

    bool completed = false;
    QWidget* topAtCompletion = nullptr;
    fixture.bar->present(std::make_shared<platform::ui::ViewController>(), false, [&] {
        completed = true;
        topAtCompletion = platform::testing::topmostChild(layer);
    });
    ASSERT_TRUE(platform::async::MainQueue::runUntil([&] { return completed; }, std::chrono::seconds(20)));
    EXPECT_NE(topAtCompletion, card) << "the caller's completion runs first";
    EXPECT_EQ(platform::testing::topmostChild(layer), card);
    player->close();
    platform::async::MainQueue::runUntil(
        [] { return help_view::FloatingViewController::current() == nullptr; }, std::chrono::seconds(20));
}

} // namespace
