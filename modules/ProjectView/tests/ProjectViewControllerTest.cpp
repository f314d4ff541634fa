#include <ProjectView/ProjectViewController.hpp>

#include <AppearanceScreenshots.hpp>
#include <StoredProject/StoredProject.hpp>

#include <CompositionLoader/CompositionLoader.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <cstdlib>
#include <stdexcept>

namespace project_view {
namespace {

using namespace std::chrono_literals;
using platform::async::MainQueue;
using platform::async::Promise;

// The generated project with its media, read through the installed sources.
struct GeneratedProject {
    stored_project::ProjectMedia media = stored_project::writeMedia();
    model::CompositionDocument document;

    explicit GeneratedProject(std::int64_t playheadTick)
        : document(stored_project::project(nullptr))
    {
        worker::installStoredSources(stored_project::memorySources(media, document.composition));
        static const worker::WorkerDispatch dispatch;
        document.composition = stored_project::withWorkers(document.composition,
            [](const model::ComposableElementWrapper& element) { return dispatch.makeWorker(element); });
        document.playheadTick = playheadTick;
        document.title = QStringLiteral("Generated");
    }
    ~GeneratedProject()
    {
        worker::installStoredSources({});
        stored_project::removeMedia(media, document.composition);
    }
};

class PlaceholderScreen : public platform::ui::ViewController { };

// The project screen pushed over a placeholder gallery in a window.
struct ProjectStage {
    explicit ProjectStage(const model::CompositionDocument& document, ProjectViewController::CompositionLoad load = {},
        QSize size = { 480, 800 })
        : project(std::make_shared<ProjectViewController>(document, std::move(load)))
    {
        gallery->setTitle(QStringLiteral("Gallery"));
        navigation->setNavigationBarHidden(true);
        window.resize(size);
        window.setRootViewController(navigation);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
        navigation->pushViewController(project, false);
        QApplication::processEvents();
    }

    // The canvas pixel of the project's frame (canvas coordinates from its top left).
    [[nodiscard]] QColor canvasPixel(QPoint framePixel) const
    {
        const QImage shown = project->metalView()->grabFramebuffer();
        const double scale = static_cast<double>(shown.width()) / stored_project::canvasWidth;
        return shown.pixelColor(QPointF(framePixel.x() * scale, framePixel.y() * scale).toPoint());
    }
    // Waits until every probe shows its colour at the tick (30 or 90).
    [[nodiscard]] bool shows(int tick) const
    {
        return MainQueue::runUntil(
            [&] {
                QApplication::processEvents();
                for (const auto& probe : stored_project::probes()) {
                    const QColor expected = tick == 30 ? probe.atTick30 : probe.atTick90;
                    const QColor shown = canvasPixel(probe.pixel);
                    if (std::abs(shown.red() - expected.red()) > 40 || std::abs(shown.green() - expected.green()) > 40
                        || std::abs(shown.blue() - expected.blue()) > 40) {
                        return false;
                    }
                }
                return true;
            },
            30s);
    }

    std::shared_ptr<PlaceholderScreen> gallery = std::make_shared<PlaceholderScreen>();
    std::shared_ptr<platform::ui::NavigationController> navigation
        = std::make_shared<platform::ui::NavigationController>(gallery);
    platform::ui::WindowHost window;
    std::shared_ptr<ProjectViewController> project;
};

QMessageBox* openAlert()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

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
    ProjectStage stage(generated.document,
        [](const model::CompositionDocument&, QWidget&, std::shared_ptr<common::Canceler>) {
            return Promise<void>::rejected(std::runtime_error("The picture could not be read."));
        });
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(MainQueue::runUntil([&] { return (alert = openAlert()) != nullptr; }, 30s));
    EXPECT_EQ(alert->windowTitle(), "Something Went Wrong");
    EXPECT_EQ(alert->text(), "The picture could not be read.");
    alert->buttons().front()->click();
    EXPECT_TRUE(MainQueue::runUntil([&] { return stage.navigation->topViewController() == stage.gallery.get(); }, 30s));
}

TEST(ProjectViewControllerTest, LeavingWhileOpeningCancelsTheLoadSilently)
{
    GeneratedProject generated(30);
    std::shared_ptr<common::Canceler> running;
    std::optional<platform::async::Resolver<void>> finish;
    ProjectStage stage(generated.document,
        [&](const model::CompositionDocument&, QWidget&, std::shared_ptr<common::Canceler> canceler) {
            running = canceler;
            auto [promise, resolver] = Promise<void>::pending();
            finish = resolver;
            return promise;
        });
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

TEST(ProjectViewControllerTest, FullScreenGrowsTheCanvasAndHidesTheTitle)
{
    const platform::testing::FocusLock focus;
    GeneratedProject generated(30);
    ProjectStage stage(generated.document);
    ASSERT_TRUE(platform::testing::showActive(stage.window));
    ASSERT_TRUE(stage.shows(30));
    const QSize collapsed = stage.project->canvasContainerView()->size();
    QTest::keyClick(stage.project->canvasContainerView(), Qt::Key_F);
    EXPECT_TRUE(stage.project->isExpanded());
    EXPECT_GT(stage.project->canvasContainerView()->width(), collapsed.width());
    EXPECT_FALSE(stage.project->titleTextField()->isVisible());
    EXPECT_TRUE(stage.project->fullscreenButton()->isChecked());
    ASSERT_TRUE(stage.shows(30));
    QTest::keyClick(stage.project->canvasContainerView(), Qt::Key_Escape);
    EXPECT_FALSE(stage.project->isExpanded());
    EXPECT_EQ(stage.project->canvasContainerView()->size(), collapsed);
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
                ASSERT_TRUE(stage.shows(30));
            }
            const QString name = QStringLiteral("ProjectView-screen-regular-%1-%2")
                                     .arg(expanded ? "expanded" : "collapsed",
                                         appearance == platform::ui::Appearance::light ? "light" : "dark");
            stage.window.grab().save(platform::testing::artifactPath(name + ".png"));
        }
    }
}

} // namespace
} // namespace project_view
