#include <Record/PreviewWelcomeViewController.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/WindowHost.hpp>

#include <AppearanceScreenshots.hpp>

#include <QTest>

#include <gtest/gtest.h>

namespace record {
namespace {

using platform::async::MainQueue;

constexpr std::chrono::seconds patience { 60 };

TEST(WelcomeViewPresentationTest, TheCardSitsAQuarterDownTheSafeArea)
{
    const struct {
        QSize container;
        QMargins safeArea;
        QRect frame;
    } cases[] = {
        { { 1024, 768 }, {}, { 362, 118, 300, 148 } },
        { { 1024, 768 }, { 0, 20, 0, 34 }, { 362, 125, 300, 148 } },
        { { 300, 148 }, {}, { 0, -37, 300, 148 } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WelcomeViewPresentationController::frameOfPresentedView(c.container, c.safeArea, { 300, 148 }), c.frame);
    }
}

class PreviewWelcomeScreenTest : public ::testing::Test {
protected:
    std::shared_ptr<PreviewWelcomeViewController> present(int buttons)
    {
        host.setRootViewController(root);
        host.resize(1024, 768);
        host.show();
        auto sheet = std::make_shared<PreviewWelcomeViewController>(QStringLiteral("Your video is ready!"), buttons);
        sheet->setModalPresentationStyle(platform::ui::PresentationStyle::custom);
        sheet->setTransitioningDelegate(delegate);
        bool shown = false;
        root->present(sheet, false, [&] { shown = true; });
        EXPECT_TRUE(MainQueue::runUntil([&] { return shown; }, patience));
        QCoreApplication::processEvents();
        return sheet;
    }

    bool dismissed() { return MainQueue::runUntil([&] { return root->presentedViewController() == nullptr; }, patience); }

    platform::ui::WindowHost host;
    std::shared_ptr<platform::ui::ViewController> root = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<WelcomeViewTransitioningDelegate> delegate = std::make_shared<WelcomeViewTransitioningDelegate>();
};

TEST_F(PreviewWelcomeScreenTest, ButtonsSpreadWithEqualGapsUnderTheHeader)
{
    const auto both = present(PreviewWelcomeButtons::play | PreviewWelcomeButtons::save);
    EXPECT_EQ(both->cardView()->geometry(), QRect(362, 118, 300, 148));
    EXPECT_EQ(both->playButtonView()->geometry(), QRect(60, 60, 60, 80));
    EXPECT_EQ(both->saveButtonView()->geometry(), QRect(180, 60, 60, 80));
    EXPECT_EQ(both->messageLabel()->text(), "Your video is ready!");
    EXPECT_EQ(both->closeButton()->geometry(), QRect(256, 0, 44, 44));

    const auto single = std::make_shared<PreviewWelcomeViewController>(QStringLiteral("Your GIF is ready!"),
        static_cast<int>(PreviewWelcomeButtons::save));
    single->view()->resize(300, 148);
    EXPECT_FALSE(single->playButtonObservable());
    EXPECT_TRUE(single->saveButtonObservable());
    EXPECT_EQ(single->saveButtonView()->geometry(), QRect(120, 60, 60, 80));

    const auto none = std::make_shared<PreviewWelcomeViewController>(QStringLiteral("Nothing"), 0);
    EXPECT_FALSE(none->playButtonObservable());
    EXPECT_FALSE(none->saveButtonObservable());
}

TEST_F(PreviewWelcomeScreenTest, ItsButtonsPublishAndEverythingElseDismisses)
{
    auto sheet = present(PreviewWelcomeButtons::play | PreviewWelcomeButtons::save);
    int plays = 0;
    auto subscription = sheet->playButtonObservable()->subscribe([&](platform::reactive::Unit) { ++plays; });
    QTest::mouseClick(sheet->playButton(), Qt::LeftButton);
    EXPECT_EQ(plays, 1);
    EXPECT_NE(root->presentedViewController(), nullptr); // the presenter decides
    subscription.dispose();

    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(dismissed());

    sheet = present(static_cast<int>(PreviewWelcomeButtons::save));
    QTest::mouseClick(sheet->view(), Qt::LeftButton, {}, QPoint(20, 700)); // outside the card
    EXPECT_TRUE(dismissed());

    sheet = present(static_cast<int>(PreviewWelcomeButtons::save));
    QTest::mouseClick(sheet->messageLabel(), Qt::LeftButton);
    EXPECT_TRUE(dismissed());

    sheet = present(static_cast<int>(PreviewWelcomeButtons::save));
    QWidget* card = sheet->cardView();
    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(20, 100));
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(22, 146)); // a swipe down
    EXPECT_TRUE(dismissed());
}

TEST(PreviewWelcomeScreenshots, Sheet)
{
    auto keep = std::make_shared<std::vector<std::shared_ptr<PreviewWelcomeViewController>>>();
    const auto [light, dark] = platform::ui::testing::writeScreenshots(
        QStringLiteral("preview-ready-sheet"),
        [keep](QWidget& window) {
            auto sheet = std::make_shared<PreviewWelcomeViewController>(
                QStringLiteral("Your video is ready!"), PreviewWelcomeButtons::play | PreviewWelcomeButtons::save);
            keep->push_back(sheet);
            sheet->view()->setParent(&window);
            sheet->view()->resize(400, 400);
            return sheet->view();
        },
        QSize(400, 400));
    EXPECT_NE(light.pixelColor(200, 60), dark.pixelColor(200, 60));
}

} // namespace
} // namespace record
