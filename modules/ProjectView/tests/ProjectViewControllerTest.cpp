#include <MetalGlobals/RenderableMTKView.hpp>
#include <ProjectView/ProjectViewController.hpp>

#include <AppearanceScreenshots.hpp>
#include <StoredProject/StoredProject.hpp>

#include "ProjectStage.hpp"

#include <platform/objectstore/ObjectId.hpp>

#include <CompositionLoader/CompositionLoader.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <optional>
#include <cstdlib>
#include <stdexcept>

namespace project_view {
namespace {

using namespace std::chrono_literals;
using platform::async::MainQueue;
using platform::async::Promise;

TEST(ProjectViewControllerTest, OpensAtThePlayheadAndTheScrubberMovesIt)
{
    GeneratedProject generated(30);
    ProjectStage stage(generated.document);
    ASSERT_TRUE(stage.shows(30));
    EXPECT_EQ(stage.project->titleTextField()->text(), "Generated");
    EXPECT_EQ(stage.project->backButton()->text(), "Gallery");
    EXPECT_DOUBLE_EQ(stage.project->scrubberViewController().scrubberCollectionViewController()->tick(), 30);

    // Two notches forward: 96 points of strip, 60 ticks.
    QWidget* strip = stage.project->scrubberViewController().scrubberCollectionViewController()->view();
    for (int notch = 0; notch < 2; ++notch) {
        QWheelEvent wheel(QPointF(40, 30), strip->mapToGlobal(QPointF(40, 30)), QPoint(), QPoint(0, -120),
            Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip, &wheel);
    }
    EXPECT_EQ(stage.project->compositionDocument().playheadTick, 90);
    ASSERT_TRUE(stage.shows(90));
    EXPECT_DOUBLE_EQ(stage.project->scrubberOpacity(), 1);
    // 2.5 s after the scrub ended the scrubber fades to half.
    EXPECT_TRUE(MainQueue::runUntil([&] { return stage.project->scrubberOpacity() == 0.5; }, 10s));
}

TEST(ProjectViewControllerTest, APlayheadBeyondTheEndOpensAtTheEnd)
{
    GeneratedProject generated(500);
    ProjectStage stage(generated.document);
    EXPECT_TRUE(MainQueue::runUntil([&] { return stage.project->compositionDocument().playheadTick == 180; }, 30s));
    EXPECT_DOUBLE_EQ(stage.project->scrubberViewController().scrubberCollectionViewController()->tick(), 180);
}

TEST(ProjectViewControllerTest, AFailedLoadIsShownAndLeadsBackToTheGallery)
{
    GeneratedProject generated(30);
    ProjectViewServices services;
    services.load = [](const model::CompositionDocument&, QWidget&, std::shared_ptr<common::Canceler>) {
        return Promise<void>::rejected(std::runtime_error("The picture could not be read."));
    };
    ProjectStage stage(generated.document, services);
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(MainQueue::runUntil([&] { return (alert = openAlert()) != nullptr; }, 30s));
    EXPECT_EQ(alert->windowTitle(), "Something Went Wrong");
    EXPECT_EQ(alert->text(), "This project could not be opened.") << "the error's own words go to the log";
    alert->buttons().front()->click();
    EXPECT_TRUE(MainQueue::runUntil([&] { return stage.navigation->topViewController() == stage.gallery.get(); }, 30s));
}

TEST(ProjectViewControllerTest, LeavingWhileOpeningCancelsTheLoadSilently)
{
    GeneratedProject generated(30);
    std::shared_ptr<common::Canceler> running;
    std::optional<platform::async::Resolver<void>> finish;
    ProjectViewServices services;
    services.load = [&](const model::CompositionDocument&, QWidget&, std::shared_ptr<common::Canceler> canceler) {
        running = canceler;
        auto [promise, resolver] = Promise<void>::pending();
        finish = resolver;
        return promise;
    };
    ProjectStage stage(generated.document, services);
    ASSERT_NE(running, nullptr);
    stage.project->backButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(running->canceled());
    ASSERT_TRUE(finish.has_value());
    finish->reject(composition_loader::CacheImagesException(composition_loader::CacheImagesError::loadCanceled));
    MainQueue::runUntil([] { return false; }, 200ms);
    EXPECT_EQ(openAlert(), nullptr);
    EXPECT_EQ(stage.project->scrubberViewController().scrubberCollectionViewController()->duration(), 0);
}

TEST(ProjectViewControllerTest, ATitleIsSavedAfterTwoQuietSeconds)
{
    const platform::testing::FocusLock focus;
    GeneratedProject generated(30);
    ProjectStage stage(generated.document);
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ASSERT_TRUE(stage.shows(30));
    platform::ui::TextField* field = stage.project->titleTextField();
    struct Case {
        const char* typed;
        std::optional<QString> stored;
        bool saves;
    };
    for (const auto& [typed, stored, saves] : {
             Case { "Holiday", QStringLiteral("Holiday"), true },
             // The same title again writes nothing.
             Case { "Holiday", QStringLiteral("Holiday"), false },
             Case { "", std::nullopt, true },
         }) {
        SCOPED_TRACE(typed);
        const auto before = stage.store.saved.size();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        ASSERT_EQ(field->text(), QString(typed));
        MainQueue::runUntil([] { return false; }, 1500ms);
        EXPECT_EQ(stage.store.saved.size(), before);
        // Generous for a save that comes, short for one that must not.
        EXPECT_EQ(MainQueue::runUntil([&] { return stage.store.saved.size() > before; }, saves ? 20s : 3s), saves);
        EXPECT_EQ(stage.project->compositionDocument().title, stored);
        if (saves) {
            EXPECT_EQ(stage.store.saved.back().title, stored);
        }
    }
}

TEST(ProjectViewControllerTest, LeavingSavesAndAnnouncesTheEditedProject)
{
    GeneratedProject generated(30);
    ProjectStage stage(generated.document);
    ASSERT_TRUE(stage.shows(30));
    stage.store.gallery
        = model::GalleryDocument(QUuid::createUuid(), false, {}, std::nullopt, std::nullopt, QStringLiteral("Gen"));
    stage.project->titleTextField()->setText(QStringLiteral("Renamed"));
    // Twice: the second tap finds the screen gone.
    stage.project->backButton()->click();
    stage.project->backButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(stage.navigation->topViewController(), stage.gallery.get());
    EXPECT_EQ(stage.navigation->viewControllers().size(), 1u);
    ASSERT_EQ(stage.store.saved.size(), 1u);
    EXPECT_EQ(stage.store.saved.back().title, QStringLiteral("Renamed"));
    ASSERT_EQ(stage.store.posted.size(), 1u);
    const QVariant posted = stage.store.posted[0].userInfo.value(QStringLiteral("galleryDocument"));
    ASSERT_EQ(posted.metaType(), QMetaType::fromType<model::GalleryDocument>());
    EXPECT_EQ(static_cast<const model::GalleryDocument*>(posted.constData())->title, QStringLiteral("Gen"));
}

TEST(ProjectViewControllerTest, LeavingATutorialOrAProjectWithoutGalleryEntryPostsNothing)
{
    for (const bool tutorial : { true, false }) {
        SCOPED_TRACE(tutorial);
        GeneratedProject generated(30);
        generated.document.isTutorial = tutorial;
        ProjectStage stage(generated.document);
        ASSERT_TRUE(stage.shows(30));
        stage.project->backButton()->click();
        QApplication::processEvents();
        EXPECT_EQ(stage.store.saved.size(), tutorial ? 0u : 1u);
        EXPECT_TRUE(stage.store.posted.empty());
    }
}

TEST(ProjectViewControllerTest, AFailedSaveIsShownOverTheScreenRevealedAndTheTitleStays)
{
    GeneratedProject generated(30);
    ProjectStage stage(generated.document);
    ASSERT_TRUE(stage.shows(30));
    stage.store.failing = QStringLiteral("The disk is full.");
    stage.project->titleTextField()->setText(QStringLiteral("Kept"));
    stage.project->updateTitle(QStringLiteral("Kept"));
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(MainQueue::runUntil([&] { return (alert = openAlert()) != nullptr; }, 10s));
    EXPECT_EQ(alert->text(), "This project could not be saved. Please try again.");
    EXPECT_EQ(stage.project->titleTextField()->text(), "Kept");
    EXPECT_EQ(stage.project->compositionDocument().title, QStringLiteral("Kept"));
    alert->buttons().front()->click();
    QApplication::processEvents();

    stage.project->backButton()->click();
    QApplication::processEvents();
    ASSERT_TRUE(MainQueue::runUntil([&] { return (alert = openAlert()) != nullptr; }, 10s));
    EXPECT_EQ(alert->text(), "This project could not be saved. Please try again.");
    EXPECT_EQ(alert->parentWidget(), &stage.window);
    EXPECT_TRUE(stage.store.posted.empty());
    alert->buttons().front()->click();
}

// The editor, pushed by the navigation when the project is opened in it.
struct EditorNavigation : app_navigation_manager::AppNavigationManager {
    void openComposer(const model::CompositionDocument& document) override
    {
        opened.push_back(document);
        navigation->pushViewController(std::make_shared<PlaceholderScreen>(), false);
    }
    void openProjectView(const model::CompositionDocument&) override { }

    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::vector<model::CompositionDocument> opened;
};

TEST(ProjectViewControllerTest, EditSavesOpensTheEditorAndShowsWhatItHandsBack)
{
    GeneratedProject generated(30);
    ProjectStage stage(generated.document);
    ASSERT_TRUE(stage.shows(30));
    auto editor = std::make_shared<EditorNavigation>();
    editor->navigation = stage.navigation;
    stage.project->appNavigationManager = editor;
    stage.project->titleTextField()->setText(QStringLiteral("Before editing"));
    stage.project->editButton()->click();
    ASSERT_EQ(editor->opened.size(), 1u);
    EXPECT_EQ(editor->opened[0].title, QStringLiteral("Before editing"));
    ASSERT_EQ(stage.store.saved.size(), 1u);
    // Covered, not left: nothing is announced.
    EXPECT_TRUE(stage.store.posted.empty());

    model::CompositionDocument edited = stage.project->compositionDocument();
    edited.title = QStringLiteral("After editing");
    edited.playheadTick = 90;
    stage.project->setElementDocument(model::makeElementDocument(edited));
    stage.navigation->popViewController(false);
    QApplication::processEvents();
    EXPECT_EQ(stage.project->titleTextField()->text(), "After editing");
    EXPECT_TRUE(stage.shows(90));
}

bool anyLoaded(const memory_manager::MemoryManager& memory)
{
    return std::any_of(memory.loadables().begin(), memory.loadables().end(),
        [](const auto& loadable) { return loadable->loadStatus() != model::LoadStatus::notLoaded; });
}

TEST(ProjectViewControllerTest, MinimisingUnloadsAndRestoringLoadsAgainOnlyWhenOnTop)
{
    GeneratedProject generated(30);
    int loads = 0;
    ProjectViewServices services;
    services.load = [&loads](const model::CompositionDocument& document, QWidget& view,
                        std::shared_ptr<common::Canceler> canceler) {
        ++loads;
        return composition_loader::CompositionLoader::standard().load(document, view, std::move(canceler));
    };
    ProjectStage stage(generated.document, services);
    ASSERT_TRUE(stage.shows(30));
    ASSERT_TRUE(anyLoaded(stage.project->memoryManager()));
    EXPECT_EQ(loads, 1);

    stage.window.hide();
    QApplication::processEvents();
    EXPECT_FALSE(anyLoaded(stage.project->memoryManager()));
    stage.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage.window, 20000));
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(stage.shows(30));
    EXPECT_TRUE(MainQueue::runUntil([&] { return anyLoaded(stage.project->memoryManager()); }, 30s));

    // Covered by another screen, the project keeps its resources and does not load again.
    stage.navigation->pushViewController(std::make_shared<PlaceholderScreen>(), false);
    QApplication::processEvents();
    stage.window.hide();
    QApplication::processEvents();
    EXPECT_TRUE(anyLoaded(stage.project->memoryManager()));
    stage.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage.window, 20000));
    EXPECT_EQ(loads, 2);
}

TEST(ProjectViewControllerTest, TheTutorialPlayerDocksWhileTheScreenIsShown)
{
    GeneratedProject generated(30);
    std::vector<QWidget*> docked;
    ProjectViewServices services;
    services.dockFloatingPlayer = [&docked](QWidget* referenceView) { docked.push_back(referenceView); };
    ProjectStage stage(generated.document, services);
    ASSERT_TRUE(stage.shows(30));
    QWidget* container = stage.project->canvasContainerView()->parentWidget();
    EXPECT_EQ(docked, (std::vector<QWidget*> { container }));

    // Covered and uncovered, then left.
    stage.navigation->pushViewController(std::make_shared<PlaceholderScreen>(), false);
    QApplication::processEvents();
    EXPECT_EQ(docked, (std::vector<QWidget*> { container, nullptr }));
    stage.navigation->popViewController(false);
    QApplication::processEvents();
    EXPECT_EQ(docked, (std::vector<QWidget*> { container, nullptr, container }));
    stage.navigation->popViewController(false);
    QApplication::processEvents();
    EXPECT_EQ(docked, (std::vector<QWidget*> { container, nullptr, container, nullptr }));
}

TEST(ProjectViewControllerTest, FullScreenGrowsTheCanvasAndHidesTheTitle)
{
    const platform::testing::FocusLock focus;
    GeneratedProject generated(30);
    ProjectStage stage(generated.document);
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ASSERT_TRUE(stage.shows(30));
    const QSize collapsed = stage.project->canvasContainerView()->size();
    {
        // A quarter-second animation: half-way the canvas lies between its two sizes.
        platform::ui::ManualAnimationClock clock;
        platform::testing::keyClickActive(stage.project->canvasContainerView(), Qt::Key_F);
        QApplication::processEvents();
        clock.advance(125ms);
        const int halfWay = stage.project->canvasContainerView()->width();
        EXPECT_GT(halfWay, collapsed.width());
        EXPECT_FALSE(stage.project->fullscreenButton()->isChecked());
        clock.runUntilIdle();
        EXPECT_GT(stage.project->canvasContainerView()->width(), halfWay);
    }
    EXPECT_TRUE(stage.project->isExpanded());
    EXPECT_FALSE(stage.project->titleTextField()->isVisible());
    EXPECT_TRUE(stage.project->fullscreenButton()->isChecked());
    ASSERT_TRUE(stage.shows(30));
    platform::testing::keyClickActive(stage.project->canvasContainerView(), Qt::Key_Escape);
    EXPECT_TRUE(MainQueue::runUntil([&] { return platform::ui::Animator::runningCount() == 0 && !stage.project->fullscreenButton()->isChecked(); }, 10s));
    EXPECT_FALSE(stage.project->isExpanded());
    EXPECT_EQ(stage.project->canvasContainerView()->size(), collapsed);
    EXPECT_TRUE(stage.project->titleTextField()->isVisible());
}

TEST(ProjectViewControllerTest, AKeyboardOverTheTitleMovesTheScreenUpJustEnough)
{
    GeneratedProject generated(30);
    ProjectStage stage(generated.document);
    ASSERT_TRUE(stage.shows(30));
    QWidget* field = stage.project->titleTextField();
    const int fieldBottom = field->mapTo(&stage.window, QPoint(0, field->height())).y();
    struct Case {
        int keyboardTop;
        int offset;
    };
    for (const auto& [keyboardTop, offset] : {
             Case { fieldBottom - 18, -30 },
             // The same keyboard again changes nothing.
             Case { fieldBottom - 18, -30 },
             Case { fieldBottom + 12, 0 },
             Case { fieldBottom - 100, -112 },
         }) {
        SCOPED_TRACE(keyboardTop);
        stage.project->adjustForKeyboard(QRectF(0, keyboardTop, 480, 300));
        EXPECT_EQ(stage.project->containerOffset(), offset);
        EXPECT_EQ(field->mapTo(&stage.window, QPoint(0, field->height())).y(), fieldBottom + offset);
    }
    stage.project->adjustForKeyboard(QRectF());
    EXPECT_EQ(stage.project->containerOffset(), 0);
}

TEST(ProjectViewControllerTest, StateRestorationNamesOnlyAProjectThatWasSaved)
{
    GeneratedProject generated(30);
    const platform::objectstore::ObjectId saved(QStringLiteral("store"), "CompositionDocument", 7, false);
    const platform::objectstore::ObjectId unsaved(QStringLiteral("store"), "CompositionDocument", 7, true);
    struct Case {
        std::optional<platform::objectstore::ObjectId> object;
        std::optional<QUrl> stored;
    };
    for (const auto& [object, stored] : {
             Case { std::nullopt, std::nullopt },
             Case { unsaved, std::nullopt },
             Case { saved, QUrl(saved.uriRepresentation()) },
         }) {
        // Copies of the document share its identifier.
        ASSERT_NE(generated.document.persistentStoreId(), nullptr);
        if (object) {
            generated.document.persistentStoreId()->setObjectIdentifier(*object);
        } else {
            generated.document.persistentStoreId()->setId({});
        }
        const ProjectViewController project(generated.document, record::RecordingServices(&installedVideoLocator));
        QVariantMap userInfo;
        project.updateUserActivityState(userInfo);
        const QVariant key = userInfo.value(QStringLiteral("compositionDocumentURI"));
        EXPECT_EQ(key.isValid() ? std::optional(key.toUrl()) : std::nullopt, stored);
    }
}

TEST(ProjectViewControllerTest, TheEditButtonsBorderFollowsTheAppearance)
{
    GeneratedProject generated(30);
    const platform::ui::testing::AppearanceScope light(platform::ui::Appearance::light);
    ProjectStage stage(generated.document);
    EXPECT_TRUE(stage.project->editButton()->styleSheet().contains("#007aff"));
    {
        const platform::ui::testing::AppearanceScope dark(platform::ui::Appearance::dark);
        EXPECT_TRUE(MainQueue::runUntil(
            [&] { return stage.project->editButton()->styleSheet().contains("#0a84ff"); }, 10s));
    }
    EXPECT_TRUE(
        MainQueue::runUntil([&] { return stage.project->editButton()->styleSheet().contains("#007aff"); }, 10s));
}

TEST(ProjectViewControllerTest, ALandscapeWindowPutsTheTitleBesideTheCanvas)
{
    GeneratedProject generated(30);
    ProjectStage stage(generated.document, {}, QSize(900, 420));
    ASSERT_TRUE(stage.shows(30));
    QWidget* canvas = stage.project->canvasContainerView();
    QWidget* title = stage.project->titleTextField();
    const QRect canvasFrame(canvas->mapTo(&stage.window, QPoint()), canvas->size());
    const QRect titleFrame(title->mapTo(&stage.window, QPoint()), title->size());
    EXPECT_LE(canvasFrame.right(), 450);
    EXPECT_GE(titleFrame.left(), 450);
    // The upper bar is 40 high in a landscape window.
    EXPECT_EQ(stage.project->backButton()->height(), 40);
}

TEST(ProjectViewControllerTest, Screenshots)
{
    GeneratedProject generated(30);
    for (const bool expanded : { false, true }) {
        for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
            const platform::ui::testing::AppearanceScope scope(appearance);
            ProjectStage stage(generated.document);
            ASSERT_TRUE(stage.shows(30));
            if (expanded) {
                stage.project->toggleFullscreen();
                ASSERT_TRUE(MainQueue::runUntil([&] { return stage.project->fullscreenButton()->isChecked(); }, 10s));
                ASSERT_TRUE(stage.shows(30));
            }
            const QString name = QStringLiteral("ProjectView-screen-regular-%1-%2")
                                     .arg(expanded ? "expanded" : "collapsed",
                                         appearance == platform::ui::Appearance::light ? "light" : "dark");
            stage.window.grab().save(platform::testing::artifactPath(name + ".png"));
            ProjectStage landscape(generated.document, {}, QSize(900, 420));
            ASSERT_TRUE(landscape.shows(30));
            if (expanded) {
                landscape.project->toggleFullscreen();
                ASSERT_TRUE(MainQueue::runUntil([&] { return landscape.project->fullscreenButton()->isChecked(); }, 10s));
                ASSERT_TRUE(landscape.shows(30));
            }
            landscape.window.grab().save(
                platform::testing::artifactPath(QString(name).replace("regular", "compact") + ".png"));
        }
    }
}

} // namespace
} // namespace project_view
