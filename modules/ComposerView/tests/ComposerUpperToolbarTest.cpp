#include <ComposerView/ComposerUpperToolViewController.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <AppearanceScreenshots.hpp>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using composer_view::ComposerUpperToolViewController;
using model::CaptureType;

TEST(ComposerUpperToolbarTest, OneRowSpreadsTheGroupsWithSpacers)
{
    // 609 points of groups and 6 spacers of (1209 − 609) ÷ 6 = 100.
    const auto layout = composer_view::composerUpperToolbarLayout(QSizeF(1209, 88), false);
    EXPECT_EQ(layout.spacer, 100);
    EXPECT_EQ(layout.back, QRectF(0, 0, 52, 88));
    EXPECT_EQ(layout.resetView, QRectF(152, 0, 44, 88));
    EXPECT_EQ(layout.undoView, QRectF(296, 0, 88, 88));
    EXPECT_EQ(layout.captureView, QRectF(484, 0, 241, 88));
    // One and a half spacers before the properties group, which is 184 + 1.5 spacers wide up to the edge.
    EXPECT_EQ(layout.propertiesView, QRectF(875, 0, 334, 88));
}

TEST(ComposerUpperToolbarTest, TwoRowsInCompactWidthWithRegularHeight)
{
    const auto layout = composer_view::composerUpperToolbarLayout(QSizeF(400, 88), true);
    EXPECT_EQ(layout.spacer, 34); // (400 − 264) ÷ 4
    EXPECT_EQ(layout.back, QRectF(0, 0, 52, 44));
    EXPECT_EQ(layout.captureView, QRectF(52 + 53.5, 0, 241, 44)) << "one spacer short of the trailing edge";
    EXPECT_EQ(layout.resetView, QRectF(34, 44, 44, 44));
    EXPECT_EQ(layout.undoView, QRectF(112, 44, 88, 44));
    EXPECT_EQ(layout.propertiesView, QRectF(234, 44, 166, 44));
}

// A toolbar 1024 points wide and 88 high in a window.
struct ToolbarStage {
    QWidget window;
    std::shared_ptr<ComposerUpperToolViewController> toolbar;

    explicit ToolbarStage(bool isAdvancedCanvas = true, QSize size = { 1024, 88 })
        : toolbar(std::make_shared<ComposerUpperToolViewController>(isAdvancedCanvas))
    {
        window.resize(size);
        toolbar->view()->setParent(&window);
        toolbar->view()->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
    }
};

TEST(ComposerUpperToolbarTest, CaptureButtonFollowsTheCaptureTypeAndCamera)
{
    ToolbarStage stage;
    auto& toolbar = *stage.toolbar;
    const struct {
        CaptureType type;
        bool hasCamera;
        const char* title;
        const char* background;
        int segment;
        int updates; // the title and background are set only when the title changes
    } steps[] = {
        { CaptureType::video, true, "Record Video", "img_create", 0, 1 },
        { CaptureType::video, true, "Record Video", "img_create", 0, 1 },
        { CaptureType::image, true, "Capture Image", "img_capture", 1, 2 },
        { CaptureType::image, false, "Capture Image", "img_capture", 1, 2 },
        { CaptureType::video, false, "Export Video", "img_export", 0, 3 },
        { CaptureType::gif, false, "Export GIF", "img_export", -1, 4 },
        { CaptureType::gif, true, "Record GIF", "img_create", -1, 5 },
    };
    std::vector<CaptureType> emitted;
    platform::reactive::DisposeBag bag;
    toolbar.captureTypeObservable()
        .subscribe([&emitted](CaptureType type) { emitted.push_back(type); })
        .disposed(bag);
    ASSERT_EQ(emitted, std::vector { CaptureType::video }) << "the current choice on subscription";
    for (const auto& step : steps) {
        toolbar.updateCaptureButton(step.type, step.hasCamera);
        EXPECT_EQ(toolbar.captureButton()->text().toStdString(), step.title);
        EXPECT_EQ(toolbar.captureButtonBackgroundName().toStdString(), step.background);
        EXPECT_EQ(toolbar.captureTypeSegmentedControl()->selectedIndex(), step.segment) << step.title;
        EXPECT_EQ(toolbar.captureButtonUpdateCount(), step.updates) << step.title;
    }
    EXPECT_EQ(emitted.size(), 1U) << "setting the segment in code emits nothing";
    QTest::mouseClick(toolbar.captureTypeSegmentedControl()->segmentButton(1), Qt::LeftButton);
    QTest::mouseClick(toolbar.captureTypeSegmentedControl()->segmentButton(0), Qt::LeftButton);
    EXPECT_EQ(emitted, (std::vector { CaptureType::video, CaptureType::image, CaptureType::video }));
}

TEST(ComposerUpperToolbarTest, CameraToggleFadesAndKeepsItsSlot)
{
    ToolbarStage stage;
    auto& toolbar = *stage.toolbar;
    auto* toggle = toolbar.cameraToggleButton();
    EXPECT_TRUE(toggle->isHidden()) << "starts hidden";
    const QRect settings = toolbar.settingsButton()->geometry();
    EXPECT_EQ(settings.left(), 44) << "the hidden toggle keeps its slot";

    toolbar.setCameraToggleButtonHidden(false, false);
    EXPECT_FALSE(toggle->isHidden());
    toolbar.setCameraToggleButtonHidden(false, true);
    EXPECT_FALSE(toggle->isHidden()) << "already shown: nothing happens";

    toolbar.setCameraToggleButtonHidden(true, true);
    EXPECT_FALSE(toggle->isHidden()) << "visible while it fades out";
    // Shown again before the fade ends: it stays shown.
    toolbar.setCameraToggleButtonHidden(false, true);
    platform::async::MainQueue::runUntil([&] {
        QApplication::processEvents();
        return qobject_cast<QGraphicsOpacityEffect*>(toggle->graphicsEffect())->opacity() >= 1.0;
    }, std::chrono::seconds(5));
    QTest::qWait(300);
    EXPECT_FALSE(toggle->isHidden());

    toolbar.setCameraToggleButtonHidden(true, true);
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&] {
        QApplication::processEvents();
        return toggle->isHidden();
    }, std::chrono::seconds(5)));
    EXPECT_EQ(toolbar.settingsButton()->geometry(), settings);
}

TEST(ComposerUpperToolbarTest, PropertiesGroupSlidesOutAndBack)
{
    ToolbarStage stage;
    auto& toolbar = *stage.toolbar;
    QWidget* properties = toolbar.propertiesView();
    const QRect inPlace = properties->geometry();
    const int width = inPlace.width();
    EXPECT_EQ(inPlace.right() + 1, 1024);
    const struct {
        bool hide;
        double progress;
        int left;
    } steps[] = {
        { true, 0, 1024 - width },
        { true, 0.5, 1024 - width / 2 },
        // Interrupted halfway: the way back starts one full width past the edge.
        { false, 0, 1024 },
        { false, 0.5, 1024 - width / 2 },
        { false, 1, 1024 - width },
        { true, 1, 1024 },
    };
    for (const auto& step : steps) {
        if (step.hide) {
            toolbar.hidePropertiesView(step.progress);
        } else {
            toolbar.showPropertiesView(step.progress);
        }
        EXPECT_NEAR(properties->x(), step.left, 1) << step.hide << " " << step.progress;
        EXPECT_EQ(properties->width(), width);
    }
}

TEST(ComposerUpperToolbarTest, ResetViewOnlyWithTheAdvancedCanvasButItsSlotStays)
{
    ToolbarStage simple(false);
    ToolbarStage advanced(true);
    EXPECT_TRUE(simple.toolbar->resetViewButton()->isHidden());
    EXPECT_FALSE(advanced.toolbar->resetViewButton()->isHidden());
    EXPECT_EQ(simple.toolbar->undoView()->geometry(), advanced.toolbar->undoView()->geometry());
}

TEST(ComposerUpperToolbarTest, TapsArePublished)
{
    ToolbarStage stage;
    auto& toolbar = *stage.toolbar;
    toolbar.setCameraToggleButtonHidden(false, false);
    std::vector<std::string> taps;
    platform::reactive::DisposeBag bag;
    const std::vector<std::pair<std::string, ComposerUpperToolViewController::Taps>> streams = {
        { "back", toolbar.backButtonObservable() }, { "reset", toolbar.resetViewButtonObservable() },
        { "undo", toolbar.undoButtonObservable() }, { "redo", toolbar.redoButtonObservable() },
        { "capture", toolbar.captureButtonObservable() }, { "camera", toolbar.cameraToggleButtonObservable() },
        { "settings", toolbar.projectSettingsButtonObservable() }, { "help", toolbar.helpButtonObservable() },
    };
    for (const auto& [name, stream] : streams) {
        stream.subscribe([&taps, name = name](platform::reactive::Unit) { taps.push_back(name); }).disposed(bag);
    }
    const std::vector<QWidget*> buttons = { toolbar.helpButton(), toolbar.settingsButton(),
        toolbar.cameraToggleButton(), toolbar.captureButton(), toolbar.redoButton(), toolbar.undoButton(),
        toolbar.resetViewButton(), toolbar.backButton() };
    for (QWidget* button : buttons) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(taps,
        (std::vector<std::string> { "help", "settings", "camera", "capture", "redo", "undo", "reset", "back" }));
}

TEST(ComposerUpperToolbarTest, ScreenshotsInBothAppearancesAndBothArrangements)
{
    const struct {
        const char* name;
        QSize size;
        platform::ui::SizeClass horizontal;
        platform::ui::SizeClass vertical;
    } cases[] = {
        { "regular", { 1024, 88 }, platform::ui::SizeClass::regular, platform::ui::SizeClass::regular },
        { "compact-width", { 390, 88 }, platform::ui::SizeClass::compact, platform::ui::SizeClass::regular },
    };
    for (const auto& each : cases) {
        std::vector<QImage> images;
        for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
            const platform::ui::testing::AppearanceScope scope(appearance);
            ToolbarStage stage(true, each.size);
            platform::ui::TraitCollection traits = stage.toolbar->traitCollection();
            traits.horizontalSizeClass = each.horizontal;
            traits.verticalSizeClass = each.vertical;
            stage.toolbar->applyTraitCollection(traits);
            stage.toolbar->updateCaptureButton(CaptureType::video, true);
            stage.toolbar->setCameraToggleButtonHidden(false, false);
            QApplication::processEvents();
            const QImage image = stage.window.grab().toImage();
            const bool light = appearance == platform::ui::Appearance::light;
            image.save(platform::testing::artifactPath(QStringLiteral("upper-toolbar-%1-%2.png")
                                                           .arg(QString::fromLatin1(each.name),
                                                               light ? QStringLiteral("light") : QStringLiteral("dark"))));
            images.push_back(image);
        }
        EXPECT_NE(images[0], images[1]) << each.name;
    }
}

} // namespace
