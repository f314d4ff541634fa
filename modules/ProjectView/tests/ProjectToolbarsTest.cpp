#include <ProjectView/PlayToolbarViewController.hpp>
#include <ProjectView/ProjectToolbarViewController.hpp>

#include <AppearanceScreenshots.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace project_view {
namespace {

using platform::reactive::Unit;

QRect frameIn(const QWidget* widget, QWidget* root)
{
    return { widget->mapTo(root, QPoint()), widget->size() };
}

int countTaps(const platform::reactive::Observable<Unit>& taps, const std::function<void()>& act)
{
    int count = 0;
    auto subscription = taps.subscribe([&count](Unit) { ++count; });
    act();
    subscription.dispose();
    return count;
}

void show(platform::ui::ViewController& toolbar, QSize size)
{
    toolbar.view()->resize(size);
    toolbar.view()->setAttribute(Qt::WA_ShowWithoutActivating);
    toolbar.view()->show();
    QCoreApplication::processEvents();
}

TEST(PlayToolbarTest, CentresTheTimeAndPutsPauseRightOfIt)
{
    const auto toolbar = std::make_shared<PlayToolbarViewController>(0);
    show(*toolbar, QSize(800, 60));
    EXPECT_EQ(toolbar->timeLabelView()->geometry(), QRect(320, 8, 160, 44));
    // Centred in the space from 80 right of the middle (480) to the trailing edge.
    EXPECT_EQ(frameIn(toolbar->pauseButton(), toolbar->view()), QRect(618, 8, 44, 44));
    EXPECT_EQ(toolbar->timeLabelView()->tick(), 0);
    EXPECT_FALSE(toolbar->pauseButton()->image().isNull());
}

TEST(PlayToolbarTest, ShowsTheStartTickAndPublishesEveryPauseTap)
{
    const auto toolbar = std::make_shared<PlayToolbarViewController>(150);
    show(*toolbar, QSize(600, 60));
    QTRY_COMPARE_WITH_TIMEOUT(toolbar->timeLabelView()->secondsLabel()->text(), QStringLiteral("2"), 5000);
    EXPECT_EQ(toolbar->timeLabelView()->ticksLabel()->text(), "30");
    platform::ui::Button* pause = toolbar->pauseButton();
    EXPECT_EQ(countTaps(toolbar->pauseButtonObservable(),
                  [pause] {
                      QTest::mouseClick(pause, Qt::LeftButton, {}, pause->rect().center());
                      QTest::mouseClick(pause, Qt::LeftButton, {}, pause->rect().center());
                  }),
        2);
}

struct ToolbarCase {
    bool isCameraUsed;
    bool isGif;
    bool isImage;
    bool recordShown;
    QString title;
    QString background;
};

TEST(ProjectToolbarTest, MatchesTheProjectsCameraAndCaptureType)
{
    for (const auto& expected : std::vector<ToolbarCase> {
             { true, false, false, true, "Record Video", "rimg_record" },
             { true, true, false, true, "Record GIF", "rimg_record" },
             { false, false, false, true, "Export Video", "rimg_export" },
             { false, true, false, true, "Export GIF", "rimg_export" },
             { false, false, true, false, "Export Video", "rimg_export" },
             { true, false, true, false, "Record Video", "rimg_record" },
         }) {
        SCOPED_TRACE(qPrintable(expected.title + (expected.isImage ? " image" : "")));
        const auto toolbar = std::make_shared<ProjectToolbarViewController>();
        show(*toolbar, QSize(800, 60));
        toolbar->update(expected.isCameraUsed, expected.isGif, expected.isImage);
        QCoreApplication::processEvents();
        EXPECT_EQ(toolbar->recordVideoButton()->text(), expected.title);
        EXPECT_EQ(toolbar->recordVideoBackground(), platform::ui::namedImage(expected.background));
        EXPECT_EQ(toolbar->recordVideoButton()->isVisible(), expected.recordShown);
        EXPECT_EQ(toolbar->captureImageButton()->isVisible(), !expected.recordShown);
        EXPECT_EQ(toolbar->cameraPositionButton()->isVisible(), expected.isCameraUsed);
        // Whichever main button shows sits in the middle; the camera button 122 right of the middle.
        const QWidget* main
            = expected.recordShown ? toolbar->recordVideoButton() : toolbar->captureImageButton();
        EXPECT_EQ(frameIn(main, toolbar->view()), QRect(320, 8, 160, 44));
        EXPECT_EQ(frameIn(toolbar->cameraPositionButton(), toolbar->view()), QRect(500, 8, 44, 44));
    }
}

TEST(ProjectToolbarTest, BeforeTheFirstUpdateCaptureAndCameraShowAndRecordHasNoTitle)
{
    const auto toolbar = std::make_shared<ProjectToolbarViewController>();
    show(*toolbar, QSize(800, 60));
    EXPECT_TRUE(toolbar->captureImageButton()->isVisible());
    EXPECT_EQ(toolbar->captureImageButton()->text(), "Capture Image");
    EXPECT_FALSE(toolbar->captureImageBackground().isNull());
    EXPECT_TRUE(toolbar->cameraPositionButton()->isVisible());
    EXPECT_TRUE(toolbar->recordVideoButton()->text().isEmpty());
    EXPECT_TRUE(toolbar->recordVideoBackground().isNull());
}

TEST(ProjectToolbarTest, ATapEmitsOnlyWhenItEndsInsideItsButton)
{
    const auto toolbar = std::make_shared<ProjectToolbarViewController>();
    show(*toolbar, QSize(800, 60));
    toolbar->update(true, false, false);
    QCoreApplication::processEvents();
    platform::ui::Button* record = toolbar->recordVideoButton();
    EXPECT_EQ(countTaps(toolbar->recordVideoButtonObservable(),
                  [record] { QTest::mouseClick(record, Qt::LeftButton, {}, record->rect().center()); }),
        1);
    EXPECT_EQ(countTaps(toolbar->recordVideoButtonObservable(),
                  [record] {
                      QTest::mousePress(record, Qt::LeftButton, {}, record->rect().center());
                      QTest::mouseMove(record, QPoint(record->width() + 30, record->height() / 2));
                      QTest::mouseRelease(record, Qt::LeftButton, {}, QPoint(record->width() + 30, 5));
                  }),
        0);
    platform::ui::Button* camera = toolbar->cameraPositionButton();
    EXPECT_EQ(countTaps(toolbar->cameraPositionButtonObservable(),
                  [camera] { QTest::mouseClick(camera, Qt::LeftButton, {}, camera->rect().center()); }),
        1);
    toolbar->update(false, false, true);
    QCoreApplication::processEvents();
    platform::ui::Button* capture = toolbar->captureImageButton();
    EXPECT_EQ(countTaps(toolbar->captureImageButtonObservable(),
                  [capture] { QTest::mouseClick(capture, Qt::LeftButton, {}, capture->rect().center()); }),
        1);
}

TEST(ProjectToolbarTest, Screenshots)
{
    using platform::ui::testing::averageColour;
    using platform::ui::testing::colourDistance;
    using platform::ui::testing::placedInWindow;
    std::shared_ptr<ProjectToolbarViewController> toolbar;
    std::shared_ptr<PlayToolbarViewController> play;
    const auto toolbars = [&](bool isCameraUsed, bool isGif, bool isImage) {
        return [&, isCameraUsed, isGif, isImage](QWidget& window) -> QWidget* {
            toolbar = std::make_shared<ProjectToolbarViewController>();
            toolbar->update(isCameraUsed, isGif, isImage);
            play = std::make_shared<PlayToolbarViewController>(754);
            for (auto* view : { toolbar->view(), play->view() }) {
                view->setParent(&window);
                view->setAutoFillBackground(true);
            }
            toolbar->view()->setGeometry(0, 0, window.width(), 60);
            play->view()->setGeometry(0, 70, window.width(), 60);
            return toolbar->view();
        };
    };
    // The main button in the middle of the 600-point toolbar, standing out from it; the camera button 100 right
    // of the middle while a camera is used; the play toolbar's time in the middle and pause centred to its right.
    // Record's title, or none where capture shows instead.
    const auto laidOut = [&](bool cameraShown, std::optional<QString> recordTitle) {
        return [&, cameraShown, recordTitle](const QImage& image, platform::ui::Appearance) {
            const bool recordShown = toolbar->recordVideoButton()->isVisible();
            EXPECT_EQ(recordShown, recordTitle.has_value());
            EXPECT_NE(recordShown, toolbar->captureImageButton()->isVisible());
            if (recordTitle) {
                EXPECT_EQ(toolbar->recordVideoButton()->text(), *recordTitle);
            }
            const QWidget& main = recordShown ? *toolbar->recordVideoButton() : *toolbar->captureImageButton();
            const QRect mainPlaced = placedInWindow(main);
            EXPECT_EQ(mainPlaced, QRect(220, 8, 160, 44));
            const QColor behind = image.pixelColor(4, 30);
            EXPECT_GT(colourDistance(averageColour(image, mainPlaced.adjusted(4, 4, -4, -4)), behind), 30);
            EXPECT_EQ(toolbar->cameraPositionButton()->isVisible(), cameraShown);
            if (cameraShown) {
                EXPECT_EQ(placedInWindow(*toolbar->cameraPositionButton()), QRect(400, 8, 44, 44));
            }
            EXPECT_EQ(placedInWindow(*play->timeLabelView()), QRect(220, 78, 160, 44));
            EXPECT_EQ(placedInWindow(*play->pauseButton()), QRect(468, 78, 44, 44));
        };
    };
    platform::ui::testing::writeScreenshots("ProjectView-toolbars-record", toolbars(true, false, false),
        QSize(600, 130), laidOut(true, QStringLiteral("Record Video")));
    platform::ui::testing::writeScreenshots("ProjectView-toolbars-export-gif", toolbars(false, true, false),
        QSize(600, 130), laidOut(false, QStringLiteral("Export GIF")));
    platform::ui::testing::writeScreenshots(
        "ProjectView-toolbars-capture", toolbars(true, false, true), QSize(600, 130), laidOut(true, std::nullopt));
}

} // namespace
} // namespace project_view
