// The editor opened on a project generated into the application's sandboxed folders: construction, layout and
// the first states up to the editor being ready.
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>

#include "EditorStage.hpp"

#include <AppSettings/AppSettings.hpp>
#include <Camera/Camera.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ProjectSettingsView/ProjectSettingsChangeType.hpp>
#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposedElementDurationViewController.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <StoredProject/StoredProject.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/WindowHost.hpp>

#include <AppearanceScreenshots.hpp>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <map>
#include <set>
#include <string>
#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerLowerToolViewController.hpp>
#include <ComposerView/TimelineViewController.hpp>
#include <TimeLabelView/TimeLabelView.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>

#include <gtest/gtest.h>

namespace {

using composer_view::ComposerViewController;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using composer_view_test::EditorStage;
using composer_view_test::GeneratedProject;
using composer_view_test::openAlert;

TEST(ComposerViewControllerTest, FirstStateCarriesAMarkerAndTheFlagsFollowSettingsAndStore)
{
    GeneratedProject project;
    auto& settings = app_settings::AppSettings::shared();
    const auto capability = settings.composerCapability();
    const auto style = settings.composerUIStyle();
    const struct {
        model::ComposerCapability capability;
        model::ComposerUIStyle style;
        bool advancedCanvas;
        bool simple;
    } cases[] = {
        { model::ComposerCapability::basic, model::ComposerUIStyle::simple, false, true },
        { model::ComposerCapability::simple, model::ComposerUIStyle::advanced, false, false },
        { model::ComposerCapability::pathing, model::ComposerUIStyle::simple, true, true },
        { model::ComposerCapability::keyframe, model::ComposerUIStyle::advanced, true, false },
    };
    for (const auto& each : cases) {
        settings.setComposerCapability(each.capability);
        settings.setComposerUIStyle(each.style);
        ComposerViewController editor(project.document, persistent_store::PersistentStore::shared().mainStoreIdentifier(),
            composer_view_test::storedRecordingServices());
        EXPECT_EQ(editor.isAdvancedCanvas(), each.advancedCanvas);
        EXPECT_EQ(editor.isSimpleUIStyle(), each.simple);
        EXPECT_EQ(editor.composedElementToolsContainerView() != nullptr, each.simple);
        EXPECT_FALSE(editor.isProjectTemporary());
        const ComposerState first = editor.viewModel()->state();
        EXPECT_EQ(first.lastMutation, ComposerStateMutation::stateInitialized);
        EXPECT_TRUE(first.hasScratchState());
        EXPECT_FALSE(editor.upperToolViewController().cameraToggleButton()->isHidden())
            << "the project holds a camera layer";
    }
    settings.setComposerCapability(capability);
    settings.setComposerUIStyle(style);
    ComposerViewController temporary(project.document, QStringLiteral("tutorial-store"), composer_view_test::storedRecordingServices());
    EXPECT_TRUE(temporary.isProjectTemporary());
}

TEST(ComposerViewControllerTest, AddButtonsStackTheProjectsRowsRowZeroAtTheBottom)
{
    GeneratedProject project;
    // A button for each stored row and for each row a layer is on, whatever the stored count says.
    const struct {
        std::int64_t maxLayerCount;
        std::int64_t highestLayerRow;
        std::vector<int> tagsTopToBottom;
    } cases[] = {
        { 3, 0, { 2, 1, 0 } },
        { 2, 0, { 1, 0 } },
        { 1, 0, { 0 } },
        { 0, 0, { 0 } },
        { -1, 0, { 0 } },
        { 4, 1, { 3, 2, 1, 0 } }, // a tutorial's project of four rows
        { 7, 0, { 6, 5, 4, 3, 2, 1, 0 } }, // an imported project with more rows
        { 3, 4, { 4, 3, 2, 1, 0 } }, // layers above the stored rows
    };
    for (const auto& each : cases) {
        auto document = project.document;
        document.maxLayerCount = each.maxLayerCount;
        std::erase_if(document.composition.composedElements,
            [&each](const model::ComposedElement& layer) { return layer.layerIndex > each.highestLayerRow; });
        if (document.selectedComposedElement && document.selectedComposedElement->layerIndex > each.highestLayerRow) {
            document.selectedComposedElement.reset();
        }
        ComposerViewController editor(
            document, persistent_store::PersistentStore::shared().mainStoreIdentifier(), composer_view_test::storedRecordingServices());
        std::vector<int> tags;
        for (auto* button : editor.stackedAddButtons()) {
            tags.push_back(button->property("tag").toInt());
        }
        EXPECT_EQ(tags, each.tagsTopToBottom)
            << each.maxLayerCount << " rows, layers up to row " << each.highestLayerRow;
        EXPECT_EQ(editor.simpleAddButtons().size(), each.tagsTopToBottom.size());
    }
}

TEST(ComposerViewControllerTest, LayoutPutsToolbarsAndTimelineAroundTheCanvas)
{
    composer_view::ComposerScreenMetrics metrics;
    metrics.rootSize = QSizeF(1024, 768);
    metrics.safeInsets = QMarginsF(20, 30, 40, 50);
    const auto advanced = composer_view::composerScreenLayout(metrics);
    EXPECT_EQ(advanced.canvasContainerView, QRectF(20, 30, 964, 688));
    EXPECT_EQ(advanced.upperToolContainerView, QRectF(20, 30, 964, 88));
    EXPECT_EQ(advanced.timelineContainerView, QRectF(20, 651, 964, 67));
    EXPECT_EQ(advanced.lowerToolContainerView, QRectF(20, 563, 964, 88));
    EXPECT_EQ(advanced.sizingView, QRectF(20, 118, 964, 445));
    EXPECT_EQ(advanced.expandButtonView, QRectF(20, 651, 60, 67));
    EXPECT_EQ(advanced.simpleAddButtonsView, QRectF(924, 651, 60, 67));
    EXPECT_EQ(advanced.tutorialHelpButtonTopCenter, QPointF(512, 124));
    EXPECT_EQ(advanced.bottomMaskView, QRectF(20, 718, 964, 50)) << "exactly the area below the safe area";
    EXPECT_EQ(advanced.leftMaskView, QRectF(0, 0, 20, 768));
    EXPECT_EQ(advanced.rightMaskView, QRectF(984, 0, 40, 768));
    EXPECT_EQ(advanced.topMaskView, QRectF(20, 0, 964, 30));
    EXPECT_TRUE(advanced.composedElementToolsContainerView.isNull());

    metrics.hasComposedElementTools = true;
    metrics.composedElementToolsHeight = 54;
    metrics.timelineBottom = -54;
    const auto simple = composer_view::composerScreenLayout(metrics);
    EXPECT_EQ(simple.composedElementToolsContainerView, QRectF(20, 664, 964, 54));
    EXPECT_EQ(simple.timelineContainerView.bottom(), simple.composedElementToolsContainerView.top());
}

TEST(ComposerViewControllerTest, OpensAGeneratedProjectUntilTheEditorIsReady)
{
    GeneratedProject project;
    EditorStage stage(project.document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    ASSERT_GE(stage.states.size(), 2U);
    EXPECT_EQ(stage.states.front().lastMutation, ComposerStateMutation::stateInitialized);
    EXPECT_FALSE(stage.states.front().hasScratchState()) << "the first layout cleans the first state";
    EXPECT_EQ(openAlert(), nullptr);
    EXPECT_EQ(stage.editor->canvasContainerView()->geometry(), stage.editor->view()->rect());
    QWidget& cursor = stage.editor->timelineViewController().cursorView();
    QWidget* label = stage.editor->lowerToolViewController().timeLabelView();
    EXPECT_NEAR(cursor.mapTo(&stage.window, QPointF(cursor.width() / 2.0, 0)).x(),
        label->mapTo(&stage.window, QPointF(label->width() / 2.0, 0)).x(), 1)
        << "the time label stands under the playhead cursor";
    // The canvas shows the project: its green cell lies left of its blue one.
    const QImage canvas = stage.editor->canvasViewController().metalView()->grabFramebuffer();
    std::set<QRgb> colours;
    for (int x = 0; x < canvas.width(); x += 8) {
        colours.insert(canvas.pixel(x, canvas.height() * 23 / 100) & 0xffffff);
    }
    EXPECT_TRUE(colours.contains(0x00ff00) && colours.contains(0x0000ff)) << colours.size();
}

TEST(ComposerViewControllerTest, AMissingPictureIsReportedAndTheEditorStillOpens)
{
    GeneratedProject project;
    ASSERT_TRUE(QFile::remove(project.media.folder + QStringLiteral("/picture.png")));
    EditorStage stage(project.document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    QMessageBox* alert = openAlert();
    ASSERT_NE(alert, nullptr) << "the failure is shown";
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Something Went Wrong"));
    EXPECT_EQ(alert->text(),
        "Some of this project's elements could not be loaded. They show nothing and can be removed.")
        << "the error's own words go to the log";
    alert->close();
}

TEST(ComposerViewControllerTest, CameraRunsOnlyWhileTheProjectHoldsACameraLayer)
{
    GeneratedProject project;
    auto& camera = camera::Camera::shared();
    {
        EditorStage stage(project.document);
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        auto& editor = *stage.editor;
        EXPECT_TRUE(platform::async::MainQueue::runUntil([&] {
            QApplication::processEvents();
            return camera.isRunning();
        }, std::chrono::seconds(20)));
        EXPECT_TRUE(camera.isRenderableViewAttached(editor.canvasViewController().metalView()));
        EXPECT_FALSE(editor.upperToolViewController().cameraToggleButton()->isHidden());
        EXPECT_EQ(editor.upperToolViewController().captureButton()->text(), QStringLiteral("Record Video"));

        // The front camera is mirrored on the canvas, the back one is not.
        for (const auto position : { model::CameraPosition::front, model::CameraPosition::back }) {
            auto document = editor.viewModel()->document();
            document.cameraPosition = position;
            editor.updateCamera(document);
            EXPECT_EQ(editor.canvasViewManager().isMirrored, position == model::CameraPosition::front);
        }

        // The last camera layer goes: the camera stops, the canvas lets go of it, the capture button exports.
        auto document = editor.viewModel()->document();
        std::erase_if(document.composition.composedElements,
            [](const model::ComposedElement& layer) { return layer.element.isCameraElement(); });
        document.selectedComposedElement.reset();
        editor.updateCamera(document);
        editor.updateCameraAttachment(document);
        EXPECT_FALSE(camera.isRunning());
        EXPECT_FALSE(camera.isRenderableViewAttached(editor.canvasViewController().metalView()));
        EXPECT_EQ(editor.upperToolViewController().captureButton()->text(), QStringLiteral("Export Video"));
        EXPECT_TRUE(platform::async::MainQueue::runUntil([&] {
            QApplication::processEvents();
            return editor.upperToolViewController().cameraToggleButton()->isHidden();
        }, std::chrono::seconds(5))) << "the toggle fades out";
    }
    camera.stopRunning();
}

TEST(ComposerViewControllerTest, ANewSizeRefocusesTheCameraAndRedrawsOnceItsNextFrameHasCome)
{
    platform::testing::FocusLock focus;
    GeneratedProject project;
    auto& camera = camera::Camera::shared();
    {
        EditorStage stage(project.document);
        composer_view_test::saveOutsideTheStore(*stage.editor);
        ASSERT_TRUE(platform::testing::showActive(stage.window));
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        ASSERT_TRUE(platform::async::MainQueue::runUntil([&] {
            QApplication::processEvents();
            return camera.isRunning() && camera.captureSize();
        }, std::chrono::seconds(20)));
        // Whether the camera's frame size was known at each pulse.
        std::vector<bool> sizeKnownAtPulse;
        platform::reactive::DisposeBag bag;
        stage.editor->viewModel()->stateObservable()
            .subscribe([&](const ComposerState& state) {
                if (state.lastMutation == ComposerStateMutation::pulse) {
                    sizeKnownAtPulse.push_back(camera.captureSize().has_value());
                }
            })
            .disposed(bag);
        // Resized at once, before any camera frame can reach the main thread. The editor follows the camera only
        // for a resize while the application is active, and another test process's window may take the
        // activation at any moment: the resize is made again until one came while active.
        QWidget* view = stage.editor->view();
        bool resizedWhileActive = false;
        for (int attempt = 0; attempt < 5 && !resizedWhileActive; ++attempt) {
            ASSERT_TRUE(platform::testing::showActive(stage.window));
            camera.isAutoFocusAndExposureLocked.accept(true);
            camera.setPointOfInterest(false, QPointF(0.8, 0.2));
            sizeKnownAtPulse.clear();
            resizedWhileActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
            view->resize(view->width() - 40, view->height());
        }
        ASSERT_TRUE(resizedWhileActive);
        EXPECT_FALSE(camera.isAutoFocusAndExposureLocked.value()) << "the focus lock goes";
        EXPECT_EQ(camera.pointOfInterest.value(), QPointF(0.5, 0.5)) << "and the centre is focused";
        EXPECT_FALSE(camera.captureSize()) << "the frame size is asked for again";
        EXPECT_TRUE(sizeKnownAtPulse.empty());
        ASSERT_TRUE(platform::async::MainQueue::runUntil([&] {
            QApplication::processEvents();
            return std::find(sizeKnownAtPulse.begin(), sizeKnownAtPulse.end(), true) != sizeKnownAtPulse.end();
        }, std::chrono::seconds(20))) << "the canvas redraws once the next frame has told its size";
    }
    camera.stopRunning();
}

TEST(ComposerViewControllerTest, SimpleStyleLayerToolsLiftTheTimelineAndGoBack)
{
    GeneratedProject project;
    const composer_view_test::ScopedComposerUIStyle simpleStyle(model::ComposerUIStyle::simple);
    {
        EditorStage stage(project.document);
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        auto& editor = *stage.editor;
        const QRect resting = editor.timelineContainerView()->geometry();
        const auto settle = [&](double bottom) {
            return platform::async::MainQueue::runUntil([&] {
                QApplication::processEvents();
                return !editor.viewModel()->isAnimating && editor.metrics().timelineBottom == bottom;
            }, std::chrono::seconds(5));
        };
        editor.hideComposedElementTools();
        EXPECT_TRUE(settle(0)) << "hidden already: nothing";
        editor.toggleComposedElementTools();
        EXPECT_TRUE(settle(-ComposerViewController::composedElementToolsHeight));
        EXPECT_EQ(editor.timelineContainerView()->geometry(), resting.translated(0, -54));
        EXPECT_EQ(editor.composedElementToolsContainerView()->geometry().top(),
            editor.timelineContainerView()->geometry().bottom() + 1);
        editor.toggleComposedElementTools();
        EXPECT_TRUE(settle(0));
        EXPECT_EQ(editor.timelineContainerView()->geometry(), resting);
    }
}

TEST(ComposerViewControllerTest, DurationPanelOpensAtTheLayersDuration)
{
    GeneratedProject project;
    // The panel belongs to the selected layer: any later state that left it unselected would close it.
    auto document = project.document;
    document.selectedComposedElement = document.composition.composedElements.front();
    EditorStage stage(document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& panel = stage.editor->durationViewController();
    const struct {
        std::int64_t ticks;
        std::size_t index;
    } cases[] = {
        { 450, 4 }, // 7.5 s is not in the table: 5 s
        { 600, 5 }, // 10 s
        { 60, 0 },
        { 59, 4 }, // no whole second
        { 3600 * 60, 18 },
    };
    for (const auto& each : cases) {
        model::ComposedElement layer = project.document.composition.composedElements.front();
        layer.renderingModel
            = std::make_shared<rendering_model::SegmentedRenderingModel>(each.ticks, QTransform(), QPointF(0, 0));
        stage.editor->showDurationPanel(layer);
        QApplication::processEvents();
        EXPECT_EQ(panel.sliderIndex(), each.index) << each.ticks;
        EXPECT_TRUE(panel.isVisible());
        bool hidden = false;
        panel.hide().then([&hidden] { hidden = true; });
        ASSERT_TRUE(platform::async::MainQueue::runUntil([&] {
            QApplication::processEvents();
            return hidden;
        }, std::chrono::seconds(5)));
    }
}

TEST(ComposerViewControllerTest, SimpleStyleShowsAndSelectsTheSelectedRowsAddButton)
{
    GeneratedProject project;
    const composer_view_test::ScopedComposerUIStyle simpleStyle(model::ComposerUIStyle::simple);
    {
        auto document = project.document;
        document.maxLayerCount = 3;
        document.selectedLayerIndex = 1;
        // A window low enough to be vertically compact: the timeline starts collapsed.
        EditorStage stage(document, { 1024, 400 });
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        QApplication::processEvents();
        const auto& buttons = stage.editor->simpleAddButtons();
        // The timeline is collapsed: only the selected row's button shows, selected.
        EXPECT_TRUE(buttons[0]->isHidden());
        EXPECT_FALSE(buttons[1]->isHidden());
        EXPECT_TRUE(buttons[2]->isHidden());
        EXPECT_FALSE(buttons[0]->isChecked());
        EXPECT_TRUE(buttons[1]->isChecked());
    }
}

TEST(ComposerViewControllerTest, CheckerboardFollowsTheSettingsByChangeKind)
{
    using Change = project_settings_view::ProjectSettingsChangeType;
    GeneratedProject project;
    auto document = project.document;
    document.captureType = model::CaptureType::image;
    document.imageFormat = model::ImageFormat::jpeg;
    EditorStage stage(document);
    ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
    auto& canvas = stage.editor->canvasViewController();
    ASSERT_FALSE(canvas.isCheckerboardBackground) << "JPEG keeps no transparency";
    const struct {
        const char* name;
        std::optional<Change> change;
        model::ImageFormat format;
        bool checkerboard;
    } steps[] = {
        { "a title change leaves the background", Change::title, model::ImageFormat::png, false },
        { "a lock change too", Change::locked, model::ImageFormat::png, false },
        { "the image format shows it", Change::imageFileFormat, model::ImageFormat::png, true },
        { "back to JPEG hides it", Change::imageFileFormat, model::ImageFormat::jpeg, false },
        { "no change kind: by value", std::nullopt, model::ImageFormat::heic, true },
    };
    for (const auto& step : steps) {
        auto changed = stage.editor->viewModel()->document();
        changed.imageFormat = step.format;
        // The state the settings panel makes: the change kind as its scratch state.
        const std::any scratch = step.change ? std::any(*step.change) : std::any();
        stage.editor->refreshForSettings({ changed, ComposerStateMutation::projectSettingsModified, scratch, {} });
        EXPECT_EQ(canvas.isCheckerboardBackground, step.checkerboard) << step.name;
    }
}

TEST(ComposerViewControllerTest, Screenshots)
{
    GeneratedProject project;
    auto& settings = app_settings::AppSettings::shared();
    const auto style = settings.composerUIStyle();
    const struct {
        const char* name;
        model::ComposerUIStyle style;
        QSize size;
    } cases[] = {
        { "simple-regular", model::ComposerUIStyle::simple, { 1024, 768 } },
        { "advanced-regular", model::ComposerUIStyle::advanced, { 1024, 768 } },
        { "simple-compact-width", model::ComposerUIStyle::simple, { 390, 800 } },
        { "advanced-compact-height", model::ComposerUIStyle::advanced, { 800, 390 } },
    };
    for (const auto& each : cases) {
        settings.setComposerUIStyle(each.style);
        for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
            const platform::ui::testing::AppearanceScope scope(appearance);
            EditorStage stage(project.document, each.size);
            ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
            QTest::qWait(200);
            QWidget& cursor = stage.editor->timelineViewController().cursorView();
            QWidget* label = stage.editor->lowerToolViewController().timeLabelView();
            EXPECT_NEAR(cursor.mapTo(&stage.window, QPointF(cursor.width() / 2.0, 0)).x(),
                label->mapTo(&stage.window, QPointF(label->width() / 2.0, 0)).x(), 1)
                << each.name;
            const bool light = appearance == platform::ui::Appearance::light;
            // From the screen: the canvas is drawn by the GPU beneath the toolbars.
            platform::testing::screenPixels(stage.window).save(platform::testing::artifactPath(QStringLiteral("editor-%1-%2.png")
                    .arg(QString::fromLatin1(each.name), light ? QStringLiteral("light") : QStringLiteral("dark"))));
        }
    }
    settings.setComposerUIStyle(style);
}

// What the screen shows around the project: the canvas's background, the bars, the timeline, the expand and add
// buttons, the layer tools and the side panel, each as its own picture.
using Chrome = std::map<std::string, QImage>;

Chrome editorChrome(EditorStage& stage)
{
    auto& editor = *stage.editor;
    // From the widgets, not the screen, where windows of other tests may lie on top.
    const QImage screen = stage.window.grab().toImage();
    Chrome pieces;
    // The canvas's background beside the project, in the corner of the room between the bars.
    QWidget* room = editor.sizingView();
    pieces["canvas background"] = screen.copy(QRect(room->mapTo(&stage.window, QPoint(0, 0)), QSize(8, 8)));
    const std::pair<const char*, QWidget*> views[] = { { "upper toolbar", editor.upperToolContainerView() },
        { "lower toolbar", editor.lowerToolContainerView() }, { "timeline", editor.timelineContainerView() },
        { "expand button", editor.expandButton()->parentWidget() }, { "add buttons", editor.simpleAddButtonsView() },
        { "layer tools", editor.composedElementToolsContainerView() }, { "side panel", editor.chooserPanel() } };
    for (const auto& [name, view] : views) {
        if (view != nullptr && view->isVisible()) {
            pieces[name] = screen.copy(QRect(view->mapTo(&stage.window, QPoint(0, 0)), view->size()));
        }
    }
    return pieces;
}

// An editor in the simple style with its layer tools and side panel out, as a user leaves it.
void openPanels(EditorStage& stage)
{
    auto& editor = *stage.editor;
    editor.toggleComposedElementTools();
    editor.showEmbeddedChooser();
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&] {
        QApplication::processEvents();
        return !editor.viewModel()->isAnimating && editor.metrics().timelineBottom < 0 && editor.chooserPanel() != nullptr
            && editor.chooserPanel()->geometry().right() < stage.window.width();
    }, std::chrono::seconds(10)));
    QTest::qWait(300);
}

bool chromeMatches(const Chrome& actual, const Chrome& expected)
{
    return actual.size() == expected.size()
        && std::all_of(actual.begin(), actual.end(), [&expected](const auto& piece) {
               return expected.contains(piece.first)
                   && platform::testing::imagesMatch(piece.second, expected.at(piece.first), 8);
           });
}

// The editor's chrome once it has stopped changing (thumbnails and icons arrive late on a busy machine): two
// looks half a second apart that agree.
Chrome settledChrome(EditorStage& stage)
{
    Chrome last = editorChrome(stage);
    EXPECT_TRUE(platform::async::MainQueue::runUntil([&] {
        QTest::qWait(500);
        Chrome now = editorChrome(stage);
        const bool settled = chromeMatches(now, last);
        last = std::move(now);
        return settled;
    }, std::chrono::seconds(30))) << "the editor's chrome settles";
    return last;
}

TEST(ComposerViewControllerTest, BarsTimelineAndPanelsFollowTheAppearanceWhileOpen)
{
    using platform::ui::Appearance;
    using platform::ui::testing::AppearanceScope;
    // Each look is of an active window: widgets of one that is not are drawn with the palette's inactive colours.
    platform::testing::FocusLock focus;
    GeneratedProject project;
    const composer_view_test::ScopedComposerUIStyle simpleStyle(model::ComposerUIStyle::simple);
    {
        // How an editor opened in each appearance looks.
        std::map<Appearance, Chrome> opened;
        for (const auto appearance : { Appearance::light, Appearance::dark }) {
            const AppearanceScope scope(appearance);
            EditorStage stage(project.document);
            ASSERT_TRUE(platform::testing::showActive(stage.window));
            ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
            openPanels(stage);
            ASSERT_TRUE(stage.editor->composedElementToolsContainerView()->isVisible());
            ASSERT_TRUE(stage.editor->chooserPanel()->isVisible());
            opened[appearance] = settledChrome(stage);
        }
        ASSERT_FALSE(chromeMatches(opened[Appearance::light], opened[Appearance::dark]));

        std::optional<AppearanceScope> scope(std::in_place, Appearance::light);
        EditorStage stage(project.document);
        ASSERT_TRUE(platform::testing::showActive(stage.window));
        ASSERT_TRUE(stage.reached(ComposerStateMutation::editorReady));
        openPanels(stage);
        for (const auto appearance : { Appearance::dark, Appearance::light }) {
            scope.reset();
            scope.emplace(appearance);
            const bool light = appearance == Appearance::light;
            Chrome shown;
            const bool followed = platform::async::MainQueue::runUntil([&] {
                QApplication::processEvents();
                shown = editorChrome(stage);
                return chromeMatches(shown, opened[appearance]);
            }, std::chrono::seconds(20));
            platform::testing::screenPixels(stage.window).save(platform::testing::artifactPath(
                QStringLiteral("editor-switched-to-%1.png").arg(light ? QStringLiteral("light") : QStringLiteral("dark"))));
            EXPECT_TRUE(followed) << (light ? "back to light" : "to dark");
            ASSERT_EQ(shown.size(), opened[appearance].size());
            for (const auto& [name, piece] : shown) {
                EXPECT_TRUE(platform::testing::imagesMatch(piece, opened[appearance][name], 8))
                    << name << (light ? " back in light" : " in dark");
            }
        }
    }
}

} // namespace
