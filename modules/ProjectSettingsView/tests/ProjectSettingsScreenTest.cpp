#include <ProjectSettingsView/ProjectSettingsTableViewController.hpp>

#include "AppearanceScreenshots.hpp"
#include "CameraSets.hpp"
#include "ProjectSettingsTestDocuments.hpp"
#include "SandboxedSettings.hpp"
#include "SettingsTableScrolling.hpp"
#include "SettingsTableShown.hpp"
#include "SliderGestures.hpp"

#include <ComposerViewModel/UndoOperation.hpp>
#include <ComposerViewModel/ViewModelClock.hpp>
#include <ImageSettingsView/ImageSettingsViewController.hpp>
#include <OptionsView/OptionsTableViewCell.hpp>
#include <OptionsView/OptionsTableViewController.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QAbstractButton>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace project_settings_view;
using namespace project_settings_view::testing;
using namespace settings_screens_testing;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;
using composer_view_model::ComposerViewModel;
using Screen = ProjectSettingsTableViewController;

bool waitFor(const std::function<bool()>& condition)
{
    return platform::async::MainQueue::runUntil(condition, std::chrono::seconds(30));
}

class ProjectSettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::make_shared<platform::ui::ViewController>();
        host.setRootViewController(root);
        host.resize(900, 800);
        ASSERT_TRUE(platform::testing::showActive(host));
    }

    ProjectSettingsEnvironment environment()
    {
        return ProjectSettingsEnvironment { &sandbox.settings, &cameras, hevc, true };
    }

    Screen* open(model::CompositionDocument document)
    {
        viewModel = ComposerViewModel::create(composer_view_model::mainViewModelLabel,
            ComposerState { std::move(document), ComposerStateMutation::stateInitialized, {}, {} },
            { actions.asObservable() },
            composer_view_model::ViewModelEnvironment { composer_view_model::mainQueueClock(),
                [](const model::CompositionDocument&) { } });
        viewModel->stateObservable().subscribe([this](const ComposerState& state) { published.push_back(state); }).disposed(bag);
        navigation = Screen::makeNavigationController(environment());
        auto* screen = dynamic_cast<Screen*>(navigation->topViewController());
        screen->viewModel = viewModel;
        navigation->setModalPresentationStyle(platform::ui::PresentationStyle::formSheet);
        root->present(navigation, false, [this, screen] {
            screen->stateObservable()->subscribe([this](const ComposerStateAction& action) { actions.onNext(action); }).disposed(bag);
        });
        waitFor([screen] { return screen->appearanceState() == platform::ui::ViewController::AppearanceState::appeared; });
        return screen;
    }

    template <class Shown> Shown* waitForTop()
    {
        Shown* found = nullptr;
        waitFor([&] {
            found = dynamic_cast<Shown*>(navigation->topViewController());
            return found != nullptr && found->appearanceState() == platform::ui::ViewController::AppearanceState::appeared;
        });
        return found;
    }

    bool isShown(const Screen& screen, IndexPath path) const
    {
        return screen.tableView()->isRowShown(path.section, path.row);
    }

    settings_screens_testing::SandboxedSettings sandbox;
    project_settings::CameraDevices cameras = frontAndBack();
    bool hevc = true;
    platform::reactive::PublishSubject<ComposerStateAction> actions;
    std::shared_ptr<ComposerViewModel> viewModel;
    std::vector<ComposerState> published;
    platform::reactive::DisposeBag bag;
    platform::ui::WindowHost host;
    std::shared_ptr<platform::ui::ViewController> root;
    std::shared_ptr<platform::ui::NavigationController> navigation;
};

TEST_F(ProjectSettingsScreenTest, AMatchingProjectWithHEVCOpensWithoutAState)
{
    Screen* screen = open(projectDocument());
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(screen->titleTextField()->text(), "Beach");
    EXPECT_EQ(screen->cameraDeviceLabel()->text(), "Back");
    EXPECT_EQ(screen->cameraPositionSegmentedControl()->selectedIndex(), 1);
    EXPECT_TRUE(isShown(*screen, Screen::cameraPositionIndexPath));
    EXPECT_FALSE(isShown(*screen, Screen::cameraDeviceIndexPath));
    EXPECT_FALSE(isShown(*screen, Screen::videoFileFormatControlIndexPath));
    EXPECT_TRUE(isShown(*screen, Screen::videoFormatOptionsIndexPath));
    EXPECT_FALSE(isShown(*screen, Screen::gifFrameRateIndexPath));
    EXPECT_EQ(screen->outputResolutionLabel()->text(),
        app_settings::outputResolutionLabel(project_settings::CompositionDocumentSettings(viewModel->document()), cameras)
            .longLabel());
}

TEST_F(ProjectSettingsScreenTest, AWebcamProjectIsNotFlippedToTheBack)
{
    cameras = oneWebcam();
    model::CompositionDocument document = projectDocument();
    document.cameraPosition = model::CameraPosition::front;
    Screen* screen = open(document);
    EXPECT_EQ(screen->cameraPositionSegmentedControl()->selectedIndex(), 0);
    EXPECT_TRUE(isShown(*screen, Screen::cameraDeviceIndexPath));
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(viewModel->document().cameraPosition, model::CameraPosition::front);
}

TEST_F(ProjectSettingsScreenTest, WithoutHEVCTheSegmentsShowMOVAndStoreIt)
{
    hevc = false;
    model::CompositionDocument document = projectDocument();
    document.videoFileFormat = model::VideoFileFormat::hevc;
    Screen* screen = open(document);
    EXPECT_EQ(screen->videoFileFormatSegmentedControl()->selectedIndex(), 0);
    EXPECT_TRUE(isShown(*screen, Screen::videoFileFormatControlIndexPath));
    EXPECT_FALSE(isShown(*screen, Screen::videoFormatOptionsIndexPath));
    EXPECT_EQ(viewModel->document().videoFileFormat, model::VideoFileFormat::mov) << "the first value is stored";
    QTest::mouseClick(screen->videoFileFormatSegmentedControl()->segmentButton(1), Qt::LeftButton);
    EXPECT_EQ(viewModel->document().videoFileFormat, model::VideoFileFormat::mp4);
}

TEST_F(ProjectSettingsScreenTest, TypingATitleChangesTheDocumentAndUndoStepsItBack)
{
    Screen* screen = open(projectDocument());
    screen->titleTextField()->setFocus();
    screen->titleTextField()->end(false);
    QTest::keyClick(screen->titleTextField(), Qt::Key_S);
    EXPECT_EQ(viewModel->document().title, QString("Beachs"));
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published.back().lastMutation, ComposerStateMutation::projectSettingsModified);
    // Emptying the field leaves no title at all.
    screen->titleTextField()->selectAll();
    QTest::keyClick(screen->titleTextField(), Qt::Key_Backspace);
    EXPECT_EQ(viewModel->document().title, std::nullopt);
    // The visit is one step of the editor's history, closed when the screen goes.
    QTest::keyClick(screen->titleTextField(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([this] { return root->presentedViewController() == nullptr; }));
    viewModel->undoSubject().onNext(composer_view_model::UndoOperation::undo);
    EXPECT_EQ(viewModel->document().title, QString("Beach"));
    viewModel->undoSubject().onNext(composer_view_model::UndoOperation::redo);
    EXPECT_EQ(viewModel->document().title, std::nullopt);
}

TEST_F(ProjectSettingsScreenTest, GIFCaptureShowsItsRowAndTheSliderSetsTheRate)
{
    platform::ui::ManualAnimationClock clock;
    Screen* screen = open(projectDocument());
    QTest::mouseClick(screen->mediaTypeSegmentedControl()->segmentButton(2), Qt::LeftButton);
    EXPECT_EQ(viewModel->document().captureType, model::CaptureType::gif);
    clock.runUntilIdle();
    EXPECT_TRUE(isShown(*screen, Screen::gifFrameRateIndexPath));
    // The camera resolution row looks enabled but opens nothing.
    EXPECT_TRUE(screen->cameraResolutionLabel()->isEnabled());
    EXPECT_FALSE(screen->shouldOpen(Screen::List::videoCameraResolution));
    QTest::mouseClick(screen->tableView()->row(3, 2), Qt::LeftButton);
    EXPECT_EQ(navigation->topViewController(), screen);

    auto* slider = screen->gifFrameRateSlider();
    platform::ui::test_support::press(*slider, QPoint(slider->width() - 2, slider->height() / 2));
    platform::ui::test_support::release(*slider, QPoint(slider->width() - 2, slider->height() / 2));
    EXPECT_EQ(viewModel->document().gifFrameRate, model::GifFrameRate::cs4);
    EXPECT_EQ(screen->gifFrameRateLabel()->text(), "25 fps");

    QTest::mouseClick(screen->mediaTypeSegmentedControl()->segmentButton(1), Qt::LeftButton);
    clock.runUntilIdle();
    EXPECT_FALSE(isShown(*screen, Screen::gifFrameRateIndexPath));
    EXPECT_EQ(screen->cameraResolutionLabel()->text(), "HD Photo");
    EXPECT_FALSE(screen->cameraResolutionLabel()->isEnabled());
}

TEST_F(ProjectSettingsScreenTest, TheBarKeepsStepWithTheRowsAsTheCaptureTypeShowsAndHidesThem)
{
    host.resize(900, 420);
    platform::ui::ManualAnimationClock clock;
    Screen* screen = open(projectDocument());
    options_view::SettingsTable& table = *screen->tableView();
    QScrollBar& bar = *table.verticalScrollBar();
    ASSERT_TRUE(waitFor([&bar] { return bar.maximum() > 0; })) << "more rows than the sheet shows";
    expectBarInStep(table, "opened");
    // At the end, where a row that comes or goes moves every row below the change.
    for (const int segment : { 2, 1, 0 }) {
        bar.setValue(bar.maximum());
        QTest::mouseClick(screen->mediaTypeSegmentedControl()->segmentButton(segment), Qt::LeftButton);
        clock.runUntilIdle();
        expectBarInStep(table, segment == 2 ? "GIF" : segment == 1 ? "image" : "movie");
    }
    const int before = bar.value();
    dragHandle(bar, -40);
    EXPECT_LT(bar.value(), before);
    expectBarInStep(table, "the handle dragged up");
}

TEST_F(ProjectSettingsScreenTest, TheCameraResolutionListOffersWhatTheCameraHas)
{
    model::CompositionDocument document = projectDocument();
    document.cameraPosition = model::CameraPosition::front;
    Screen* screen = open(document);
    QTest::mouseClick(screen->tableView()->row(3, 2), Qt::LeftButton);
    auto* list = waitForTop<options_view::OptionsTableViewController>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title(), "Camera Resolution");
    EXPECT_EQ(list->options, (QStringList { "1080p HD (1920×1080)", "720p HD (1280×720)", "VGA (640×480)",
                                 "Automatic (use output resolution)" }));
    EXPECT_EQ(list->selectedIndex, 3);
    QTest::mouseClick(list->cellAt(2), Qt::LeftButton);
    ASSERT_EQ(waitForTop<Screen>(), screen);
    EXPECT_EQ(viewModel->document().videoCameraResolution, model::VideoCameraResolution::resVGA);
    EXPECT_EQ(screen->cameraResolutionLabel()->text(), "VGA");
    EXPECT_EQ(screen->outputResolutionLabel()->text(),
        app_settings::outputResolutionLabel(project_settings::CompositionDocumentSettings(viewModel->document()), cameras)
            .longLabel());
}

TEST_F(ProjectSettingsScreenTest, AspectRatioAndVideoFormatListsSendTheirChoice)
{
    Screen* screen = open(projectDocument());
    const auto aspect = screen->makeOptions(Screen::List::aspectRatio);
    EXPECT_EQ(aspect->title(), "Canvas Aspect Ratio");
    EXPECT_EQ(aspect->selectedIndex, 5);
    aspect->selectionHandler(2);
    EXPECT_EQ(viewModel->document().aspectRatio, model::AspectRatio::ar4x3);
    EXPECT_EQ(screen->aspectRatioLabel()->text(), "4:3");

    const auto formats = screen->makeOptions(Screen::List::videoFormat);
    EXPECT_EQ(formats->options, (QStringList { "H.264 (.mov)", "H.264 (.mp4)", "HEVC (.mov)",
                                    "ProRes 4444 with transparency (.mov)" }));
    EXPECT_EQ(formats->selectedIndex, -1) << "the project has no format of its own";
    formats->selectionHandler(2);
    EXPECT_EQ(viewModel->document().videoFileFormat, model::VideoFileFormat::hevc);
    EXPECT_EQ(screen->videoFormatLabel()->text(), "HEVC");

    cameras = project_settings::CameraDevices();
    const auto devices = screen->makeOptions(Screen::List::cameraDevice);
    EXPECT_TRUE(devices->options.isEmpty());
    EXPECT_FALSE(devices->selectionHandler);
}

TEST_F(ProjectSettingsScreenTest, TheImagePanelIsFollowedUntilItGoesAway)
{
    sandbox.settings.setImageFormat(model::ImageFormat::png);
    Screen* screen = open(projectDocument());
    EXPECT_EQ(screen->imageFormatLabel()->text(), "PNG") << "the application's format stands in";
    QTest::mouseClick(screen->tableView()->row(Screen::imageFormatIndexPath.section, Screen::imageFormatIndexPath.row),
        Qt::LeftButton);
    auto* panel = waitForTop<image_settings_view::ImageSettingsViewController>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isAppSettingsPanel());
    EXPECT_EQ(panel->format(), model::ImageFormat::png);
    QTest::mouseClick(panel->formatSegmentedControl()->segmentButton(1), Qt::LeftButton);
    EXPECT_EQ(viewModel->document().imageFormat, model::ImageFormat::jpeg);
    EXPECT_EQ(viewModel->document().imageQuality, 0.8);
    EXPECT_EQ(screen->imageFormatLabel()->text(), "JPEG");
    EXPECT_EQ(sandbox.settings.imageFormat(), model::ImageFormat::png) << "the application keeps its own";
    navigation->popViewController(false);
    ASSERT_EQ(waitForTop<Screen>(), screen);
}

TEST_F(ProjectSettingsScreenTest, EscapeClosesWithAStateWithoutTheChangeCase)
{
    Screen* screen = open(projectDocument());
    QTest::mouseClick(screen->projectLockedSwitch(), Qt::LeftButton);
    EXPECT_TRUE(viewModel->document().isLocked);
    QTest::keyClick(screen->projectLockedSwitch(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([this] { return root->presentedViewController() == nullptr; }));
    ASSERT_FALSE(published.empty());
    EXPECT_FALSE(published.back().scratchState.has_value());
    EXPECT_EQ(published.back().lastMutation, ComposerStateMutation::projectSettingsModified);
}

TEST_F(ProjectSettingsScreenTest, WithoutCamerasTheCameraRowsStayEmptyAndACameraChangeLeavesTheOutputRow)
{
    cameras = project_settings::CameraDevices();
    Screen* screen = open(projectDocument());
    EXPECT_EQ(screen->cameraDeviceLabel()->text(), "");
    EXPECT_EQ(screen->cameraPositionSegmentedControl()->selectedIndex(), 1) << "the project's own side";
    EXPECT_TRUE(published.empty()) << "a position needs a camera";
    // A capture type does not.
    QTest::mouseClick(screen->mediaTypeSegmentedControl()->segmentButton(1), Qt::LeftButton);
    EXPECT_EQ(viewModel->document().captureType, model::CaptureType::image);
    // A camera change that finds no camera refreshes nothing, not even the output row.
    screen->outputResolutionLabel()->setText("unchanged");
    model::CompositionDocument moved = viewModel->document();
    moved.outputResolution = model::OutputResolution::low;
    screen->updateLabels(ComposerState { moved, ComposerStateMutation::projectSettingsModified,
        std::any(ProjectSettingsChangeType::cameraDevice), {} });
    EXPECT_EQ(screen->outputResolutionLabel()->text(), "unchanged");
    screen->updateLabels(ComposerState { moved, ComposerStateMutation::projectSettingsModified,
        std::any(ProjectSettingsChangeType::orientation), {} });
    EXPECT_NE(screen->outputResolutionLabel()->text(), "unchanged");
}

TEST_F(ProjectSettingsScreenTest, InAnArrowedPopoverThereIsNoDone)
{
    auto* source = new QPushButton("Settings", root->view());
    source->setGeometry(400, 760, 100, 30);
    source->show();
    navigation = Screen::makeNavigationController(environment());
    auto* screen = dynamic_cast<Screen*>(navigation->topViewController());
    navigation->setModalPresentationStyle(platform::ui::PresentationStyle::popover);
    navigation->popoverOptions().sourceView = source;
    navigation->popoverOptions().adaptivePresentationStyle
        = [](const platform::ui::TraitCollection&) { return platform::ui::PresentationStyle::none; };
    root->present(navigation, false);
    ASSERT_TRUE(waitFor([screen] { return screen->appearanceState() == platform::ui::ViewController::AppearanceState::appeared; }));
    EXPECT_TRUE(screen->trailingBarItems().empty());
    EXPECT_FALSE(screen->stateObservable()) << "no view model, no stream";
}

TEST_F(ProjectSettingsScreenTest, Screenshots)
{
    struct Case {
        QString name;
        model::CaptureType captureType;
        int segment;
    };
    for (const auto& c : std::vector<Case> { { "ProjectSettings-video", model::CaptureType::video, 0 },
             { "ProjectSettings-image", model::CaptureType::image, 1 },
             { "ProjectSettings-gif", model::CaptureType::gif, 2 } }) {
        model::CompositionDocument document = projectDocument();
        document.captureType = c.captureType;
        document.tags = QString("beach, summer");
        viewModel = ComposerViewModel::create(composer_view_model::mainViewModelLabel,
            ComposerState { document, ComposerStateMutation::stateInitialized, {}, {} }, {},
            composer_view_model::ViewModelEnvironment { composer_view_model::mainQueueClock(),
                [](const model::CompositionDocument&) { } });
        std::shared_ptr<platform::ui::NavigationController> kept;
        platform::ui::testing::writeScreenshots(
            c.name,
            [&](QWidget& window) {
                kept = Screen::makeNavigationController(environment());
                dynamic_cast<Screen*>(kept->topViewController())->viewModel = viewModel;
                auto* windowHost = new platform::ui::WindowHost(&window);
                windowHost->resize(window.size());
                windowHost->setRootViewController(kept);
                return windowHost;
            },
            QSize(540, 860),
            [this, &kept, &c](const QImage& image, platform::ui::Appearance) {
                const auto& screen = dynamic_cast<const Screen&>(*kept->topViewController());
                EXPECT_EQ(screen.mediaTypeSegmentedControl()->selectedIndex(), c.segment);
                EXPECT_EQ(isShown(screen, Screen::gifFrameRateIndexPath), c.captureType == model::CaptureType::gif);
                EXPECT_EQ(screen.titleTextField()->text(), "Beach");
                settings_screens_testing::expectTableShown(*screen.tableView(), image, [&screen](int section, int row) {
                    return screen.rowHeight(IndexPath { section, row });
                });
            });
    }
}

} // namespace
