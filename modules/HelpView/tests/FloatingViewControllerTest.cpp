#include <HelpView/FloatingViewController.hpp>

#include "FloatingCardView.hpp"
#include "PageFixture.hpp"

#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>
#include <platform/web/WebView.hpp>

#include <AppearanceScreenshots.hpp>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace help_view {
namespace {

using P = FloatingViewPosition;
using namespace std::chrono_literals;

class FloatingViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override { open(QSize(1024, 768)); }

    void TearDown() override
    {
        if (auto player = FloatingViewController::current()) {
            player->close();
            clock_.runUntilIdle();
        }
    }

    void open(QSize size)
    {
        window_.resize(size);
        reference_->setGeometry(QRect(QPoint(0, 0), size));
        ASSERT_TRUE(platform::testing::showActive(window_));
    }

    std::shared_ptr<FloatingViewController> show(
        const P& position, QWidget* reference, const QString& id = QStringLiteral("keying"))
    {
        FloatingViewController::show(id, QStringLiteral("Keying"), page_.page, page_.picture, position, reference);
        clock_.runUntilIdle();
        return FloatingViewController::current();
    }

    QRect frame() const { return FloatingViewController::current()->card().geometry(); }

    // The mouse pressed on `handle` at a window point, moved through the others and released at the last.
    void drag(QWidget* handle, QPoint from, const std::vector<QPoint>& through)
    {
        QTest::mousePress(handle, Qt::LeftButton, {}, handle->mapFrom(&window_, from));
        for (const QPoint& point : through) {
            QTest::mouseMove(handle, handle->mapFrom(&window_, point));
            clock_.advance(20ms);
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFrom(&window_, through.back()));
        clock_.runUntilIdle();
    }

    platform::testing::FocusLock focus_;
    QWidget window_;
    QWidget* reference_ = new QWidget(&window_);
    // A window of another part of the application; the player's close takes its card out of any window first.
    QWidget otherWindow_;
    platform::ui::ManualAnimationClock clock_;
    testing::PageFixture page_;
};

TEST_F(FloatingViewControllerTest, ShownWithAHostTheCardDocksAndOffersClose)
{
    const auto player = show(P::dockedRight(), reference_);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->card().parentWidget(), &window_);
    EXPECT_TRUE(player->card().isVisible());
    EXPECT_EQ(frame(), QRect(1024 - 20 - 304, 20, 304, 768 - 40));
    EXPECT_TRUE(player->card().closeButton()->isVisible());
    EXPECT_FALSE(player->card().pinButton()->isVisible());
    EXPECT_EQ(player->card().titleLabel()->text(), QStringLiteral("Keying"));

    // A host screen attaching the player: the pin takes the close button's place.
    player->setReferenceView(reference_);
    clock_.runUntilIdle();
    EXPECT_FALSE(player->card().closeButton()->isVisible());
    EXPECT_TRUE(player->card().pinButton()->isVisible());
}

TEST_F(FloatingViewControllerTest, ShownWithoutAHostItWaitsForOne)
{
    const auto player = show(P::dockedLeft(), nullptr);
    EXPECT_EQ(player->card().parentWidget(), nullptr);
    EXPECT_FALSE(player->card().closeButton()->isVisibleTo(&player->card()));
    EXPECT_TRUE(player->card().pinButton()->isVisibleTo(&player->card()));

    player->setReferenceView(reference_);
    clock_.runUntilIdle();
    EXPECT_EQ(player->card().parentWidget(), &window_);
    EXPECT_EQ(frame(), QRect(20, 20, 304, 768 - 40));

    // Detached, the card stays where it is while the window changes.
    player->setReferenceView(nullptr);
    window_.resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame(), QRect(20, 20, 304, 768 - 40));
}

// The window in front when the host screen appears may be another one (or none, while a popup opens): the card still
// goes into its host's window.
TEST_F(FloatingViewControllerTest, AHostTakesTheCardIntoItsOwnWindowWhicheverWindowIsActive)
{
    const auto player = show(P::dockedLeft(), nullptr);
    otherWindow_.resize(300, 200);
    ASSERT_TRUE(platform::testing::showActive(otherWindow_));

    player->setReferenceView(reference_);
    clock_.runUntilIdle();
    EXPECT_EQ(player->card().parentWidget(), &window_);
    EXPECT_TRUE(player->card().isVisible());
    EXPECT_EQ(frame(), QRect(20, 20, 304, 768 - 40));
}

TEST_F(FloatingViewControllerTest, ACompactWindowCentresAFloatingCard)
{
    open(QSize(500, 700));
    const auto player = show(P::dockedRight(), reference_);
    EXPECT_FALSE(player->position().isFixed());
    EXPECT_EQ(frame(), QRect((500 - 304) / 2, (700 - 288) / 2, 304, 288));
}

TEST_F(FloatingViewControllerTest, MinimiseMovesOnceAndRestoreBringsTheCardBack)
{
    const auto player = show(P::dockedRight(), reference_);
    EXPECT_TRUE(player->minimize());
    clock_.runUntilIdle();
    EXPECT_EQ(player->position(), P::cornerTopRight());
    EXPECT_EQ(frame(), QRect(1024 - 8 - 96, 8, 96, 96));
    EXPECT_EQ(player->contentOpacity(), 0);
    EXPECT_FALSE(player->card().contentView()->isVisible());
    EXPECT_TRUE(player->card().imageView()->isVisible());

    EXPECT_FALSE(player->minimize());
    player->restore();
    clock_.runUntilIdle();
    EXPECT_EQ(player->position(), P::dockedRight());
    EXPECT_EQ(frame(), QRect(1024 - 20 - 304, 20, 304, 768 - 40));
    EXPECT_TRUE(player->card().contentView()->isVisible());

    // Restoring a card that is not minimised does nothing.
    player->restore();
    EXPECT_EQ(player->position(), P::dockedRight());
}

TEST_F(FloatingViewControllerTest, AFloatingCardOnTheMiddleMinimisesBottomRight)
{
    const auto player = show(P::undocked(QPointF(512 - 152, 384 - 144)), reference_);
    EXPECT_TRUE(player->minimize());
    clock_.runUntilIdle();
    EXPECT_EQ(player->position(), P::cornerBottomRight());
    EXPECT_EQ(frame(), QRect(1024 - 8 - 96, 768 - 8 - 96, 96, 96));
}

TEST_F(FloatingViewControllerTest, ThePinFloatsADockedCardWhereItIsAndDocksAFloatingOne)
{
    const auto player = show(P::dockedLeft(), reference_);
    player->togglePin();
    clock_.runUntilIdle();
    EXPECT_EQ(player->position(), P::undocked(QPointF(20, 20)));
    EXPECT_EQ(frame(), QRect(20, 20, 304, 288));

    player->togglePin();
    clock_.runUntilIdle();
    EXPECT_EQ(player->position(), P::dockedLeft());
}

TEST_F(FloatingViewControllerTest, KeepingInsideMovesOnlyACardThatStickesOut)
{
    const auto player = show(P::undocked(QPointF(900, 700)), reference_);
    player->keepInsideSafeArea();
    EXPECT_EQ(player->position(), P::undocked(QPointF(1024 - 304 - 8, 768 - 288 - 8)));
    EXPECT_EQ(frame(), QRect(1024 - 304 - 8, 768 - 288 - 8, 304, 288));
    player->keepInsideSafeArea();
    EXPECT_EQ(frame(), QRect(1024 - 304 - 8, 768 - 288 - 8, 304, 288));
}

TEST_F(FloatingViewControllerTest, DraggingThroughTheZonesMinimisesSlidesAndRestores)
{
    const auto player = show(P::dockedRight(), reference_);
    QWidget* titleBar = player->card().titleBar();
    const QPoint grip = titleBar->mapTo(&window_, QPoint(titleBar->width() / 2, 30));

    drag(titleBar, grip, { grip + QPoint(-40, 0), QPoint(600, 300), QPoint(60, 60) });
    EXPECT_EQ(player->position(), P::cornerTopLeft());
    EXPECT_EQ(frame(), QRect(8, 8, 96, 96));
    EXPECT_EQ(player->maximizedPosition(), P::dockedRight());

    // Minimised, the card slides along the left edge from corner to corner.
    QWidget* picture = player->card().imageView();
    drag(picture, QPoint(56, 56), { QPoint(60, 100), QPoint(60, 300), QPoint(60, 500) });
    EXPECT_EQ(player->position(), P::cornerBottomLeft());
    EXPECT_EQ(player->contentOpacity(), 0);

    // Into the middle: restored, docked on the half that holds the pointer.
    drag(picture, QPoint(56, 712), { QPoint(80, 680), QPoint(300, 400), QPoint(700, 400) });
    EXPECT_EQ(player->position(), P::dockedRight());
    EXPECT_EQ(frame(), QRect(1024 - 20 - 304, 20, 304, 768 - 40));
    EXPECT_EQ(player->contentOpacity(), 1);
    EXPECT_TRUE(player->card().contentView()->isVisible());
}

TEST_F(FloatingViewControllerTest, ClosingFadesOutThenEndsThePlayer)
{
    const auto player = show(P::dockedRight(), reference_, QStringLiteral("onboarding"));
    EXPECT_TRUE(FloatingViewController::isOnboardingTutorialShown());
    player->close();
    clock_.advance(100ms);
    EXPECT_TRUE(FloatingViewController::isOnboardingTutorialShown());
    clock_.runUntilIdle();
    EXPECT_FALSE(FloatingViewController::isOnboardingTutorialShown());
    EXPECT_FALSE(FloatingViewController::current());
    EXPECT_EQ(player->card().parentWidget(), nullptr);
}

TEST_F(FloatingViewControllerTest, PageVideosPlayAtSixTenthsOfTheirSpeed)
{
    testing::PageFixture videoPage(
        "<html><body><video id='clip' muted></video><video id='other'></video></body></html>");
    FloatingViewController::show(QStringLiteral("video"), QStringLiteral("Video"), videoPage.page, videoPage.picture,
        P::dockedRight(), reference_);
    clock_.runUntilIdle();
    platform::web::WebView& web = FloatingViewController::current()->webView();
    auto rates = std::make_shared<QString>();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            web.runJavaScript(
                QStringLiteral("[...document.getElementsByTagName('video')].map(v => v.playbackRate).join(',')"),
                [rates](const QVariant& value) { *rates = value.toString(); });
            QTest::qWait(100);
            return *rates == QStringLiteral("0.6,0.6");
        },
        60000));
}

TEST_F(FloatingViewControllerTest, TheOnboardingTutorialShipsAndPlaysItsBuiltInPage)
{
    FloatingViewController::showOnboardingTutorial(reference_);
    clock_.runUntilIdle();
    const auto player = FloatingViewController::current();
    ASSERT_TRUE(player);
    EXPECT_TRUE(FloatingViewController::isOnboardingTutorialShown());
    EXPECT_EQ(player->position(), P::dockedRight());
    QSignalSpy loaded(&player->webView(), &platform::web::WebView::loadFinished);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(loaded.first().first().toBool()) << "the page is served from the built-in catalogue";
}

TEST_F(FloatingViewControllerTest, Screenshots)
{
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        const QString suffix = appearance == platform::ui::Appearance::light ? "-light.png" : "-dark.png";
        window_.setAutoFillBackground(true);
        ASSERT_TRUE(platform::testing::showActive(window_));
        const auto player = show(P::dockedRight(), reference_);
        ASSERT_EQ(player->card().parentWidget(), &window_);
        QSignalSpy loaded(&player->webView(), &platform::web::WebView::loadFinished);
        loaded.wait(20000);
        QTest::qWait(300);
        window_.grab().save(platform::testing::artifactPath(QStringLiteral("floating-player-docked") + suffix));
        player->togglePin();
        clock_.runUntilIdle();
        QTest::qWait(100);
        window_.grab().save(platform::testing::artifactPath(QStringLiteral("floating-player-floating") + suffix));
        EXPECT_TRUE(player->minimize());
        clock_.runUntilIdle();
        window_.grab().save(platform::testing::artifactPath(QStringLiteral("floating-player-minimised") + suffix));
        player->close();
        clock_.runUntilIdle();
    }
}

} // namespace
} // namespace help_view
