#include <TutorialView/TutorialAssetView.hpp>
#include <TutorialView/TutorialViewController.hpp>

#include <platform/media/MovieWriter.hpp>
#include <platform/settings/UserDefaults.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <AppearanceScreenshots.hpp>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <vector>

namespace tutorial_view {
namespace {

using namespace std::chrono_literals;

// A one-second movie of ten frames, each a different grey.
void writeClip(const QString& path)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = path.toStdString();
    settings.container = platform::media::MovieContainer::mp4;
    settings.size = QSize(64, 36);
    settings.frameRate = 10;
    platform::media::MovieWriter writer(settings);
    std::vector<std::byte> rgba(64 * 36 * 4);
    for (int frame = 0; frame < 10; ++frame) {
        std::fill(rgba.begin(), rgba.end(), std::byte(static_cast<unsigned char>(frame * 25)));
        ASSERT_TRUE(writer.appendRGBAVideoFrameRetrying(rgba.data(), 64 * 4, frame / 10.0, 200));
    }
    writer.finish();
}

TutorialPageState pageState(
    const QString& id, const QString& file, TutorialAssetType type, std::optional<QRectF> crop = std::nullopt)
{
    TutorialPageState page;
    page.id = id;
    page.assetFilename = file;
    page.assetSize = type == TutorialAssetType::video ? QSizeF(64, 36) : QSizeF(320, 180);
    page.assetType = type;
    page.cropRect = crop;
    page.title = QStringLiteral("Page ") + id;
    page.body = QStringLiteral("What this page is about.\nA second paragraph.");
    return page;
}

class TutorialViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(assets_.isValid() && settingsFolder_.isValid());
        for (const auto& [name, color] :
            { std::pair { "one.png", QColor(230, 26, 128) }, std::pair { "three.png", QColor(40, 120, 220) } }) {
            QImage image(320, 180, QImage::Format_RGB32);
            image.fill(color);
            image.save(assets_.filePath(QString::fromLatin1(name)));
        }
        writeClip(assets_.filePath(QStringLiteral("two.mp4")));
        source_.bundleFolder = assets_.path();
        book_.tutorialKey = QStringLiteral("whats-new-test");
        book_.title = QStringLiteral("New in this version");
        book_.pageStates = { pageState(QStringLiteral("1"), QStringLiteral("one.png"), TutorialAssetType::image),
            pageState(QStringLiteral("2"), QStringLiteral("two.mp4"), TutorialAssetType::video),
            pageState(
                QStringLiteral("3"), QStringLiteral("three.png"), TutorialAssetType::image, QRectF(0, 0, 160, 180)) };
        book_.currentPageIndex = 2;
        host_.resize(1024, 768);
        host_.setRootViewController(root_);
        ASSERT_TRUE(platform::testing::showActive(host_));
    }

    void TearDown() override { host_.setRootViewController(nullptr); }

    std::shared_ptr<TutorialViewController> present(const TutorialBookState& book)
    {
        auto screen = std::make_shared<TutorialViewController>(book, source_, &defaults_);
        root_->present(std::make_shared<platform::ui::NavigationController>(screen), false);
        clock_.runUntilIdle();
        return screen;
    }

    QTemporaryDir assets_;
    QTemporaryDir settingsFolder_;
    platform::settings::UserDefaults defaults_ { settingsFolder_.filePath(QStringLiteral("defaults.ini")) };
    TutorialAssetSource source_;
    TutorialBookState book_;
    platform::testing::FocusLock focus_;
    platform::ui::WindowHost host_;
    std::shared_ptr<platform::ui::ViewController> root_ = std::make_shared<platform::ui::ViewController>();
    platform::ui::ManualAnimationClock clock_;
};

TEST_F(TutorialViewControllerTest, OpensAtTheCurrentPageAndPagesWithoutWrappingAround)
{
    const auto screen = present(book_);
    ASSERT_NE(screen->currentPage(), nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("New in this version"));
    EXPECT_EQ(screen->presentationCount(), 3);
    EXPECT_EQ(screen->presentationIndex(), 2);
    EXPECT_EQ(screen->pageAfter(), nullptr);
    EXPECT_EQ(screen->currentPage()->titleLabel()->text(), QStringLiteral("Page 3"));

    // The keys work from where the book put the focus when it came up, without a click, and stay in the book as
    // the pages that may hold them come and go.
    const auto focusInBook = [this, &screen] {
        QWidget* focused = platform::testing::keysOf(host_);
        EXPECT_TRUE(focused != nullptr && (focused == screen->view() || screen->view()->isAncestorOf(focused)));
        return focused != nullptr ? focused : screen->view();
    };
    for (const int expected : { 1, 0, 0 }) {
        platform::testing::keyClickActive(focusInBook(), Qt::Key_Left);
        EXPECT_EQ(screen->presentationIndex(), expected);
    }
    EXPECT_EQ(screen->pageBefore(), nullptr);
    platform::testing::keyClickActive(focusInBook(), Qt::Key_Right);
    EXPECT_EQ(screen->presentationIndex(), 1);
    // From a page's own text too.
    screen->currentPage()->bodyTextView()->setFocus();
    platform::testing::keyClickActive(focusInBook(), Qt::Key_Escape);
    clock_.runUntilIdle();
    EXPECT_EQ(root_->presentedViewController(), nullptr);
}

TEST_F(TutorialViewControllerTest, AVideoPageLoopsSilentlyWhileShown)
{
    book_.currentPageIndex = 1;
    const auto screen = present(book_);
    auto* video = dynamic_cast<TutorialVideoView*>(screen->currentPage()->assetView());
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->isPlaying());
    // Beyond the clip's ten frames: the frames keep coming. Waited for rather than timed, since on a loaded machine
    // the ticks that ask for them come late.
    EXPECT_TRUE(QTest::qWaitFor([&] { return video->framesShown() > 10; }, 30000)) << video->framesShown();
    EXPECT_EQ(video->videoSize(), QSize(64, 36));
}

TEST_F(TutorialViewControllerTest, APageThatCannotBeMadeStopsTheBook)
{
    book_.pageStates[1].assetFilename = QStringLiteral("missing.png");
    book_.pageStates[0].assetFilename = QStringLiteral("../one.png");
    const auto screen = present(book_);
    EXPECT_EQ(screen->pageBefore(), nullptr);
    EXPECT_EQ(screen->presentationCount(), 3);

    // No host: a missing asset is not fetched; an https host gives its remote place.
    TutorialAssetSource remote = source_;
    EXPECT_FALSE(remote.locate(QStringLiteral("k"), QStringLiteral("missing.png")));
    remote.remoteHost = QUrl(QStringLiteral("http://media.example.org"));
    EXPECT_FALSE(remote.locate(QStringLiteral("k"), QStringLiteral("missing.png")));
    remote.remoteHost = QUrl(QStringLiteral("https://media.example.org"));
    EXPECT_EQ(remote.locate(QStringLiteral("k"), QStringLiteral("missing.png")),
        QUrl(QStringLiteral("https://media.example.org/cycloraTutorials/k/missing.png")));
    EXPECT_FALSE(remote.locate(QStringLiteral("../k"), QStringLiteral("missing.png")));
}

TEST_F(TutorialViewControllerTest, DoneKeepsThePageAndPoppingForgetsIt)
{
    const auto screen = present(book_);
    QTest::mouseClick(screen->doneButton(), Qt::LeftButton);
    clock_.runUntilIdle();
    EXPECT_EQ(root_->presentedViewController(), nullptr);
    EXPECT_EQ(defaults_.string(QStringLiteral("tutorialKey")), QStringLiteral("whats-new-test"));
    EXPECT_EQ(defaults_.integer(QStringLiteral("tutorialPage")), 2);

    auto settings = std::make_shared<platform::ui::ViewController>();
    auto navigation = std::make_shared<platform::ui::NavigationController>(settings);
    root_->present(navigation, false);
    navigation->pushViewController(std::make_shared<TutorialViewController>(book_, source_, &defaults_), false);
    clock_.runUntilIdle();
    navigation->popViewController(false);
    clock_.runUntilIdle();
    EXPECT_FALSE(defaults_.contains(QStringLiteral("tutorialKey")));
    EXPECT_FALSE(defaults_.contains(QStringLiteral("tutorialPage")));
}

TEST_F(TutorialViewControllerTest, TallWindowsStackThePageAndLowOnesSetItSideBySide)
{
    for (const auto& [size, sideBySide, name] : { std::tuple { QSize(800, 900), false, "book-stacked" },
             std::tuple { QSize(1000, 440), true, "book-side-by-side" } }) {
        host_.resize(size);
        for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
            const platform::ui::testing::AppearanceScope scope(appearance);
            const auto screen = present(book_);
            QCoreApplication::processEvents();
            auto* page = screen->currentPage();
            EXPECT_EQ(page->isSideBySide(), sideBySide) << name;
            const QSize frame = page->assetContainerView()->size();
            EXPECT_NEAR(frame.height(), frame.width() * 9 / 16, 1) << name;
            EXPECT_NEAR(frame.width(), sideBySide ? page->view()->width() / 2 : page->view()->width(), 1) << name;
            // The left half of the picture fills the frame's width.
            EXPECT_DOUBLE_EQ(page->assetView()->cropTransform().scale, 2) << name;
            host_.grab().save(platform::testing::artifactPath(QString::fromLatin1(name)
                + (appearance == platform::ui::Appearance::light ? "-light.png" : "-dark.png")));
            screen->done();
            clock_.runUntilIdle();
        }
    }
}

TEST_F(TutorialViewControllerTest, NarrowWindowsGetThePhoneMetrics)
{
    // 37.5 points of title round to 38 pixels.
    for (const auto& [size, titleHeight, titleFont, bodyFont] :
        { std::tuple { QSize(500, 800), 28, 18, 14 }, std::tuple { QSize(1024, 768), 38, 26, 17 } }) {
        host_.resize(size);
        const auto screen = present(book_);
        QCoreApplication::processEvents();
        auto* page = screen->currentPage();
        EXPECT_EQ(page->titleLabel()->height(), titleHeight) << size.width();
        EXPECT_EQ(page->titleLabel()->font().pixelSize(), titleFont) << size.width();
        EXPECT_EQ(page->bodyTextView()->font().pixelSize(), bodyFont) << size.width();
        screen->done();
        clock_.runUntilIdle();
    }
}

TEST_F(TutorialViewControllerTest, TheShippedBookOpens)
{
    const auto screen = TutorialViewController::whatsNew();
    ASSERT_NE(screen, nullptr);
    EXPECT_GT(screen->presentationCount(), 0);
    root_->present(std::make_shared<platform::ui::NavigationController>(screen), false);
    clock_.runUntilIdle();
    EXPECT_NE(screen->currentPage(), nullptr);
}

} // namespace
} // namespace tutorial_view
