#include "PreviewAlerts.hpp"
#include "PreviewToolbarButton.hpp"
#include "PromiseOutcome.hpp"
#include "RecordingTestHost.hpp"
#include "RecordingTestMedia.hpp"

#include <Record/GifPreview.hpp>
#include <Record/PreviewWelcomeViewController.hpp>

#include <Common/LocalizedString.hpp>

#include <platform/testing/ClipboardLock.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>

#include <AppearanceScreenshots.hpp>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace record {
namespace {

using testing::RecordingTestHost;
using testing::waitUntil;

TEST(AnimatedImageViewTest, LoopsAndKeepsFramesOnlyWithinItsMemoryLimit)
{
    QTemporaryDir folder;
    const auto gif = testing::writeGif(folder.path(), 4);
    EXPECT_EQ(platform::ui::AnimatedImageView::estimatedBytes(4, { 100, 56 }), 89600);
    const struct {
        std::int64_t limit;
        bool caches;
    } cases[] = { { platform::ui::AnimatedImageView::defaultMemoryLimit, true }, { 89600, true }, { 89599, false } };
    for (const auto& c : cases) {
        platform::ui::AnimatedImageView view(gif, c.limit);
        EXPECT_TRUE(view.isValid());
        EXPECT_EQ(view.cachesFrames(), c.caches) << c.limit;
        EXPECT_EQ(view.frameCount(), 4);
        EXPECT_TRUE(view.isAnimating());
        view.stopAnimating();
        EXPECT_FALSE(view.isAnimating());
        view.startAnimating();
        EXPECT_TRUE(view.isAnimating());
    }
    // Four frames at a tenth of a second each: after well over a loop it still plays.
    platform::ui::AnimatedImageView view(gif);
    std::set<QRgb> seen;
    EXPECT_TRUE(waitUntil([&] {
        seen.insert(view.currentImage().pixel(5, 5));
        return seen.size() == 4 && view.isAnimating();
    }));
    view.clear();
    EXPECT_FALSE(view.isAnimating());
    EXPECT_TRUE(view.currentImage().isNull());
}

TEST(AnimatedImageViewTest, AGifThatCannotBeReadAgainStopsInsteadOfRestartingWithoutEnd)
{
    QTemporaryDir folder;
    // Not a GIF at all: the movie ends as soon as it starts.
    const QString unreadable = folder.filePath(QStringLiteral("broken.gif"));
    {
        QFile file(unreadable);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("GIF89a and nothing more");
    }
    platform::ui::AnimatedImageView broken(unreadable.toStdString());
    EXPECT_FALSE(broken.isAnimating());

    // Frames not kept: the file is read again on every pass, and it is gone before the first pass ends (as the
    // preview's GIF is deleted before the preview closes).
    const auto gif = testing::writeGif(folder.path(), 4);
    platform::ui::AnimatedImageView removed(gif, 0);
    ASSERT_TRUE(removed.isAnimating());
    ASSERT_TRUE(std::filesystem::remove(gif));
    EXPECT_TRUE(waitUntil([&] { return !removed.isAnimating(); }));
}

class GifPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        gif = testing::writeGif(folder.path(), 4);
    }

    // The preview in the host's container, started; the ready panel closed unless asked to keep it.
    void start(bool closeReadyPanel = true)
    {
        toolbar = std::make_shared<GifToolbarViewController>();
        canvas = std::make_shared<GifCanvasViewController>(gif);
        toolbar->activityButtonObservable()
            .subscribe([this](platform::reactive::Unit) { shareGif(canvas, gif, title, toolbar, hasSavedGif); })
            .disposed(bag);
        bool shown = false;
        host->showPreview(toolbar, canvas, 100.0 / 56).then([&] { shown = true; });
        ASSERT_TRUE(waitUntil([&] { return shown; }));
        ended = testing::watch(runGifPreview(toolbar, canvas, gif, title, hasSavedGif, bag));
        ASSERT_TRUE(waitUntil([&] { return readyPanel() != nullptr; }));
        if (closeReadyPanel) {
            QTest::mouseClick(readyPanel()->closeButton(), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return toolbar->presentedViewController() == nullptr; }));
        }
    }

    PreviewWelcomeViewController* readyPanel() const
    {
        return dynamic_cast<PreviewWelcomeViewController*>(toolbar->presentedViewController());
    }
    platform::ui::ShareSheet* shareSheet() const
    {
        return dynamic_cast<platform::ui::ShareSheet*>(toolbar->presentedViewController());
    }

    // Clicks the warning's button with that role; the warning must show.
    void answerWarning(QMessageBox::ButtonRole role)
    {
        ASSERT_TRUE(waitUntil([&] { return shownAlert(*toolbar) != nullptr; }));
        QMessageBox* warning = shownAlert(*toolbar);
        EXPECT_EQ(warning->text(), common::localizedString("preview.gif-warning.message"));
        for (QAbstractButton* button : warning->buttons()) {
            if (warning->buttonRole(button) == role) {
                button->click();
                break;
            }
        }
        ASSERT_TRUE(waitUntil([&] { return shownAlert(*toolbar) == nullptr; }));
    }

    void closeAlert()
    {
        ASSERT_TRUE(waitUntil([&] { return shownAlert(*toolbar) != nullptr; }));
        shownAlert(*toolbar)->buttons().front()->click();
        ASSERT_TRUE(waitUntil([&] { return shownAlert(*toolbar) == nullptr; }));
    }

    QTemporaryDir folder;
    std::filesystem::path gif;
    std::shared_ptr<RecordingTestHost> host = std::make_shared<RecordingTestHost>();
    std::shared_ptr<GifToolbarViewController> toolbar;
    std::shared_ptr<GifCanvasViewController> canvas;
    SavedFlag hasSavedGif = std::make_shared<bool>(false);
    std::optional<QString> title = QStringLiteral("Beach Day");
    std::shared_ptr<testing::Outcome> ended;
    platform::reactive::DisposeBag bag;
};

TEST_F(GifPreviewTest, TheReadyPanelOffersSaveOnlyAndItsSaveOpensTheShareSheet)
{
    start(false);
    EXPECT_EQ(readyPanel()->messageLabel()->text(), "Your GIF is ready!");
    EXPECT_FALSE(readyPanel()->playButtonObservable().has_value());
    ASSERT_TRUE(readyPanel()->saveButtonObservable().has_value());
    QTest::mouseClick(readyPanel()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shareSheet() != nullptr; }));
    EXPECT_FALSE(canvas->imageView()->isAnimating());
    EXPECT_EQ(shareSheet()->item().path, gif);
    EXPECT_EQ(shareSheet()->item().mimeType, "image/gif");
    EXPECT_EQ(shareSheet()->item().suggestedFileName, QStringLiteral("Beach Day.gif")) << "saved under the title";
    toolbar->dismiss(false);
    ASSERT_TRUE(waitUntil([&] { return toolbar->presentedViewController() == nullptr; }));
}

TEST_F(GifPreviewTest, DoneWithNothingSharedWarnsCancelKeepsDeleteRemoves)
{
    start();
    QTest::mouseClick(toolbar->doneButton(), Qt::LeftButton);
    answerWarning(QMessageBox::RejectRole);
    testing::settleQueuedWork();
    EXPECT_FALSE(ended->settled);
    EXPECT_TRUE(std::filesystem::exists(gif));

    QTest::mouseClick(toolbar->doneButton(), Qt::LeftButton);
    answerWarning(QMessageBox::DestructiveRole);
    ASSERT_TRUE(waitUntil([&] { return ended->settled; }));
    EXPECT_TRUE(ended->fulfilled);
    EXPECT_FALSE(std::filesystem::exists(gif));
}

TEST_F(GifPreviewTest, AClosedShareSheetChangesNothingACompletedShareSkipsTheWarning)
{
    const platform::testing::ClipboardLock clipboardLock;
    start();
    // Closed without an activity: no alert, the animation back, Done still warns.
    QTest::mouseClick(toolbar->activityButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shareSheet() != nullptr; }));
    EXPECT_FALSE(canvas->imageView()->isAnimating());
    platform::testing::keyClickActive(&host->window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return toolbar->presentedViewController() == nullptr; }));
    testing::settleQueuedWork();
    EXPECT_EQ(shownAlert(*toolbar), nullptr);
    EXPECT_FALSE(*hasSavedGif);
    EXPECT_TRUE(canvas->imageView()->isAnimating());

    // Copy completes: the success alert, and Done removes the file without asking.
    QTest::mouseClick(toolbar->activityButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shareSheet() != nullptr; }));
    QTest::mouseClick(shareSheet()->button(platform::ui::ShareActivityType::copy), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownAlert(*toolbar) != nullptr; }));
    EXPECT_EQ(shownAlert(*toolbar)->text(), common::localizedString("preview.gif-export-success.message"));
    closeAlert();
    EXPECT_TRUE(*hasSavedGif);
    QTest::mouseClick(toolbar->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ended->settled; }));
    EXPECT_FALSE(std::filesystem::exists(gif));
}

TEST_F(GifPreviewTest, AFailedShareSaysSoInTheApplicationsWordsAndKeepsTheFlag)
{
    start();
    handleGifShareCompletion(
        canvas, toolbar, hasSavedGif, false, false, QStringLiteral("GifError.finalizeImageFailed: the disk is full"));
    ASSERT_TRUE(waitUntil([&] { return shownAlert(*toolbar) != nullptr; }));
    EXPECT_EQ(shownAlert(*toolbar)->text(), common::localizedString("preview.gif-export-failure.message"))
        << "what went wrong goes to the log";
    closeAlert();
    EXPECT_FALSE(*hasSavedGif);
}

TEST_F(GifPreviewTest, KeyboardSavesWithControlSAndFinishesWithReturn)
{
    const platform::testing::FocusLock focus;
    ASSERT_TRUE(platform::testing::showActive(host->window));
    start();
    *hasSavedGif = true;
    platform::testing::keyClickActive(&host->window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return shareSheet() != nullptr; }));
    toolbar->dismiss(false);
    ASSERT_TRUE(waitUntil([&] { return toolbar->presentedViewController() == nullptr; }));
    platform::testing::keyClickActive(&host->window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return ended->settled; }));
    EXPECT_FALSE(std::filesystem::exists(gif));
}

TEST_F(GifPreviewTest, LeavingTheScreenStopsTheAnimationAndLetsGoOfTheFrames)
{
    start();
    EXPECT_TRUE(canvas->imageView()->isAnimating());
    host->screen->dismiss(false);
    ASSERT_TRUE(waitUntil([&] { return host->screen->presentedViewController() == nullptr; }));
    EXPECT_FALSE(canvas->imageView()->isAnimating());
    EXPECT_TRUE(canvas->imageView()->currentImage().isNull());
}

TEST_F(GifPreviewTest, ToolbarLayout)
{
    start();
    const int width = toolbar->view()->width();
    EXPECT_EQ(toolbar->view()->height(), 60);
    EXPECT_EQ(toolbar->doneButton()->geometry(), QRect(width - 56, 8, 48, 44));
    EXPECT_EQ(toolbar->activityButton()->geometry(), QRect(width - 56 - 64, 8, 48, 44));
    EXPECT_EQ(toolbar->activityButton()->text(), "Save");
    EXPECT_EQ(toolbar->activityButton()->currentImageName(), "btn_action");
    EXPECT_EQ(toolbar->doneButton()->text(), "Done");
}

TEST(GifPreviewScreenshots, WideAndTallInTheContainer)
{
    QTemporaryDir folder;
    for (const QSize size : { QSize(100, 56), QSize(56, 100) }) {
        const auto gif = testing::writeGif(folder.path(), 4, size);
        for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
            const platform::ui::testing::AppearanceScope scope(appearance);
            RecordingTestHost host;
            auto toolbar = std::make_shared<GifToolbarViewController>();
            auto canvas = std::make_shared<GifCanvasViewController>(gif);
            bool shown = false;
            host.showPreview(toolbar, canvas, static_cast<double>(size.width()) / size.height()).then([&] {
                shown = true;
            });
            ASSERT_TRUE(waitUntil([&] { return shown; }));
            QCoreApplication::processEvents();
            const QRect fitted = canvas->view()->geometry();
            EXPECT_NEAR(static_cast<double>(fitted.width()) / fitted.height(),
                static_cast<double>(size.width()) / size.height(), 0.02);
            const QString name = QStringLiteral("gif-preview-%1-%2")
                                     .arg(size.width() > size.height() ? "wide" : "tall")
                                     .arg(appearance == platform::ui::Appearance::light ? "light" : "dark");
            host.window.grab().toImage().save(platform::testing::artifactPath(name + ".png"));
            host.screen->dismiss(false);
            waitUntil([&] { return host.screen->presentedViewController() == nullptr; });
        }
    }
}

} // namespace
} // namespace record
