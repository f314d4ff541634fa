// The editor and the project view, opened through the window's navigation on a stored project whose video layer's
// movie is in the store's assets, record it as a movie and as a GIF with the services of the application's
// environment: each reaches its preview and no failure alert shows.
#include <AppFeature/ApplicationEnvironment.hpp>
#include <AppFeature/MainNavigationController.hpp>

#include "ApplicationServicesOnce.hpp"

#include <ComposerView/ComposerViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <HelpView/WelcomeViewController.hpp>
#include <ProjectView/ProjectViewController.hpp>

#include <Codable/ElementKindDispatch.hpp>
#include <Common/LocalizedString.hpp>
#include <Model/Loadable.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <Record/GifToolbarViewController.hpp>
#include <Record/PreviewVideoToolbarViewController.hpp>
#include <Record/PreviewViewController.hpp>
#include <StoredProject/StoredProject.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using app_feature::MainNavigationController;
using persistent_store::PersistentStore;
using platform::async::MainQueue;

QMessageBox* shownAlert()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// The generated project without its camera layer (a camera would record live), stored in the shared store with
// its media, and read back with workers as the gallery opens it.
struct StoredProject {
    stored_project::ProjectMedia media = stored_project::writeMedia();
    model::CompositionDocument document;

    explicit StoredProject(model::CaptureType captureType)
        : document(stored_project::project(nullptr))
    {
        std::erase_if(document.composition.composedElements,
            [](const model::ComposedElement& layer) { return layer.element.isCameraElement(); });
        document.captureType = captureType;
        PersistentStore& store = PersistentStore::shared();
        store.insertCompositionDocument(
            document, stored_project::recordInputs(document.composition, media), store.mainStoreIdentifier());
        const codable::ElementKindDispatch& dispatch = app_feature::standardPackageServices().dispatch;
        document = store.compositionDocument(*document.persistentStoreId(),
            [&dispatch](const model::ComposableElementWrapper& element) { return dispatch.makeWorker(element); });
    }
    ~StoredProject() { stored_project::removeMedia(media, document.composition); }
    StoredProject(const StoredProject&) = delete;
    StoredProject& operator=(const StoredProject&) = delete;
};

bool isLoaded(const model::Composition& composition)
{
    return std::all_of(composition.composedElements.begin(), composition.composedElements.end(),
        [](const model::ComposedElement& layer) {
            const auto loadable = std::dynamic_pointer_cast<model::Loadable>(layer.worker);
            return !loadable || loadable->loadStatus() != model::LoadStatus::notLoaded;
        });
}

// The Done button of a movie's or a GIF's preview toolbar.
QAbstractButton* doneButton(platform::ui::ViewController& toolbar)
{
    if (auto* gif = dynamic_cast<record::GifToolbarViewController*>(&toolbar)) {
        return gif->doneButton();
    }
    if (auto* movie = dynamic_cast<record::PreviewVideoToolbarViewController*>(&toolbar)) {
        return movie->doneButton();
    }
    return nullptr;
}

class ScreenRecording : public ::testing::TestWithParam<model::CaptureType> {
protected:
    static void SetUpTestSuite() { app_feature_test::installApplicationServicesOnce(); }

    void SetUp() override
    {
        navigation = MainNavigationController::make(app_feature::standardApplicationEnvironment());
        host.setRootViewController(navigation);
        host.resize(1024, 768);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 20000));
        // The test's settings are a new user's, whom the gallery greets with a sheet over the whole window; it is
        // closed before a project opens, as the user must. (Left open, the editor's preview would be presented
        // over it and the sheet would take the project view's clicks.)
        ASSERT_TRUE(MainQueue::runUntil([&] { return navigation->gallery().isInitialized(); }, 30s));
        if (auto* welcome = dynamic_cast<help_view::WelcomeViewController*>(navigation->presentedViewController())) {
            welcome->laterButton()->click();
        }
        ASSERT_TRUE(MainQueue::runUntil([&] { return navigation->presentedViewController() == nullptr; }, 30s));
    }

    // Waits for the preview's toolbar (or a failure alert), then closes its ready sheet, leaves with Done and
    // discards what was made.
    void expectPreviewThenLeave(const std::function<std::shared_ptr<platform::ui::ViewController>()>& previewToolbar)
    {
        std::shared_ptr<platform::ui::ViewController> toolbar;
        ASSERT_TRUE(MainQueue::runUntil(
            [&] {
                toolbar = previewToolbar();
                return (toolbar != nullptr && doneButton(*toolbar) != nullptr) || shownAlert() != nullptr;
            },
            3min));
        if (QMessageBox* alert = shownAlert()) {
            FAIL() << "alert: " << alert->text().toStdString();
        }
        ASSERT_TRUE(MainQueue::runUntil([&] { return toolbar->presentedViewController() != nullptr; }, 60s));
        toolbar->dismiss(false);
        ASSERT_TRUE(MainQueue::runUntil([&] { return toolbar->presentedViewController() == nullptr; }, 30s));
        QTest::mouseClick(doneButton(*toolbar), Qt::LeftButton);
        QMessageBox* sheet = nullptr;
        ASSERT_TRUE(MainQueue::runUntil([&] { return (sheet = shownAlert()) != nullptr; }, 30s));
        for (QAbstractButton* button : sheet->buttons()) {
            if (sheet->buttonRole(button) == QMessageBox::DestructiveRole) {
                button->click();
                break;
            }
        }
    }

    platform::ui::WindowHost host;
    std::shared_ptr<MainNavigationController> navigation;
};

TEST_P(ScreenRecording, TheEditorRecordsAProjectWithAVideoLayer)
{
    const StoredProject project(GetParam());
    navigation->openComposer(project.document);
    auto* editor = dynamic_cast<composer_view::ComposerViewController*>(navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(MainQueue::runUntil([&] { return isLoaded(editor->viewModel()->document().composition); }, 60s));

    editor->capture();
    expectPreviewThenLeave([&]() -> std::shared_ptr<platform::ui::ViewController> {
        const auto* preview = dynamic_cast<record::PreviewViewController*>(editor->presentedViewController());
        return preview != nullptr ? preview->toolbarViewController() : nullptr;
    });
    EXPECT_TRUE(MainQueue::runUntil([&] { return !editor->isRecording(); }, 60s));
}

TEST_P(ScreenRecording, TheProjectViewRecordsAProjectWithAVideoLayer)
{
    const StoredProject project(GetParam());
    navigation->openProjectView(project.document);
    auto* screen = dynamic_cast<project_view::ProjectViewController*>(navigation->topViewController());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(MainQueue::runUntil([&] { return isLoaded(screen->compositionDocument().composition); }, 60s));

    screen->record();
    expectPreviewThenLeave([&]() -> std::shared_ptr<platform::ui::ViewController> {
        return screen->canvasViewController() != nullptr ? screen->toolbarViewController() : nullptr;
    });
    EXPECT_TRUE(
        MainQueue::runUntil([&] { return screen->recordVideoManager() == nullptr && !screen->isExpanded(); }, 60s));
}

INSTANTIATE_TEST_SUITE_P(MovieAndGif, ScreenRecording,
    ::testing::Values(model::CaptureType::video, model::CaptureType::gif),
    [](const ::testing::TestParamInfo<model::CaptureType>& info) {
        return info.param == model::CaptureType::gif ? std::string("Gif") : std::string("Movie");
    });

TEST(ApplicationEnvironment, RecordingServicesCannotBeMadeWithoutTheWayToTheMovies)
{
    EXPECT_THROW(record::RecordingServices { record::VideoLocation {} }, std::invalid_argument);
    // The application's find the movies in the shared store: none to find for a composition without video layers.
    const record::RecordingServices services = app_feature::standardRecordingServices();
    std::optional<sequential_video_reader::VideoAssetLocator> found;
    services.locateVideos()(model::Composition(QRectF(0, 0, 16, 9), {}, QUuid::createUuid()))
        .then([&](const sequential_video_reader::VideoAssetLocator& locate) { found = locate; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return found.has_value(); }, 30s));
    EXPECT_TRUE(static_cast<bool>(*found));
}

} // namespace
