#pragma once

// An editor on a generated project, shown in a window, its states recorded.
#include "ComposerFixtures.hpp"

#include <ComposerView/ComposerViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <Model/VideoLayerPlacement.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <SequentialVideoReader/SequentialVideoReader.hpp>
#include <StoredProject/StoredProject.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/PdfElementWorker.hpp>
#include <Worker/StoredSources.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace composer_view_test {

using composer_view::ComposerViewController;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;

// The generated project with its media, readable through the installed sources.
struct GeneratedProject {
    stored_project::ProjectMedia media = stored_project::writeMedia();
    model::CompositionDocument document;

    GeneratedProject()
        : document(stored_project::project(nullptr))
    {
        // The workers read the media through the installed sources.
        worker::installStoredSources(stored_project::memorySources(media, document.composition));
        static const worker::WorkerDispatch dispatch;
        document.composition = stored_project::withWorkers(document.composition,
            [](const model::ComposableElementWrapper& element) { return dispatch.makeWorker(element); });
    }
    ~GeneratedProject()
    {
        worker::installStoredSources({});
        stored_project::removeMedia(media, document.composition);
    }
};

// The movies of the video layers as the installed sources find them.
inline platform::async::Promise<sequential_video_reader::VideoAssetLocator> installedVideos(
    const model::Composition& composition)
{
    std::vector<QUuid> ids;
    std::vector<platform::async::Promise<std::filesystem::path>> movies;
    for (const auto& placement : model::videoLayerPlacements(composition)) {
        ids.push_back(placement.layer.element.videoElement()->id());
        movies.push_back(worker::installedStoredSources().videos->loadVideoAsset(*placement.layer.element.videoElement()));
    }
    return platform::async::Promise<std::filesystem::path>::all(std::move(movies))
        .then([ids](const std::vector<std::filesystem::path>& found) {
            return sequential_video_reader::VideoAssetLocator(
                [ids, found](const model::VideoElement& video) -> std::optional<std::filesystem::path> {
                    const auto at = std::find(ids.begin(), ids.end(), video.id());
                    return at == ids.end() ? std::nullopt
                                           : std::optional(found[static_cast<std::size_t>(at - ids.begin())]);
                });
        });
}

// The editor style set for the life of a test and put back after it, even when an assertion ends the test early.
class ScopedComposerUIStyle {
public:
    explicit ScopedComposerUIStyle(model::ComposerUIStyle style)
        : saved_(app_settings::AppSettings::shared().composerUIStyle())
    {
        app_settings::AppSettings::shared().setComposerUIStyle(style);
    }
    ~ScopedComposerUIStyle() { app_settings::AppSettings::shared().setComposerUIStyle(saved_); }
    ScopedComposerUIStyle(const ScopedComposerUIStyle&) = delete;
    ScopedComposerUIStyle& operator=(const ScopedComposerUIStyle&) = delete;

private:
    model::ComposerUIStyle saved_;
};

// Runs the main queue and the window's events until `condition` holds, for at most 30 s.
inline bool waitFor(const std::function<bool()>& condition)
{
    return platform::async::MainQueue::runUntil(
        [&condition] {
            QApplication::processEvents();
            return condition();
        },
        std::chrono::seconds(30));
}

inline void saveOutsideTheStore(ComposerViewController& editor);

// The editor shown in a window of the given size, its states recorded. A project the store does not hold is saved
// nowhere, so that its edits' autosaves hold.
struct EditorStage {
    platform::ui::WindowHost window;
    std::shared_ptr<ComposerViewController> editor;
    std::vector<ComposerState> states;
    platform::reactive::DisposeBag bag;

    // In a navigation controller, as the application shows it, when `inNavigation`: a screen presented over the
    // editor then does not look like leaving it.
    EditorStage(model::CompositionDocument document, QSize size = { 1024, 768 }, bool inNavigation = false,
        record::RecordingServices recording = storedRecordingServices())
        : editor(std::make_shared<ComposerViewController>(std::move(document),
            persistent_store::PersistentStore::shared().mainStoreIdentifier(), std::move(recording)))
    {
        if (editor->viewModel()->document().persistentStoreId()->isEmpty()) {
            saveOutsideTheStore(*editor);
        }
        editor->viewModel()->stateObservable()
            .subscribe([this](const ComposerState& state) { states.push_back(state); })
            .disposed(bag);
        window.resize(size);
        if (inNavigation) {
            auto navigation = std::make_shared<platform::ui::NavigationController>(editor);
            navigation->setNavigationBarHidden(true);
            window.setRootViewController(navigation);
        } else {
            window.setRootViewController(editor);
        }
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
    }

    bool reached(ComposerStateMutation mutation)
    {
        return waitFor([&] {
            return std::any_of(states.begin(), states.end(),
                [mutation](const ComposerState& state) { return state.lastMutation == mutation; });
        });
    }
};

// For a generated project, which is not in the store: the editor's saves (going inactive under a sheet, say)
// succeed without it.
inline void saveOutsideTheStore(ComposerViewController& editor)
{
    auto& saving = editor.savingServices;
    saving.writeDocument = [](const model::CompositionDocument&) {};
    saving.galleryDocument = [](const model::CompositionDocument&) { return std::optional<model::GalleryDocument>(); };
    saving.saveStore = [](const QString&) { return true; };
}

// The worker of the project's PDF layer.
inline std::shared_ptr<worker::PdfElementWorker> pdfWorkerOf(const model::CompositionDocument& document)
{
    for (const auto& layer : document.composition.composedElements) {
        if (auto pdf = std::dynamic_pointer_cast<worker::PdfElementWorker>(layer.worker)) {
            return pdf;
        }
    }
    return nullptr;
}

inline QMessageBox* openAlert()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// The PDF page turns the editor asks for (true for forward), in their order, while this lives.
struct PdfPageTurnsAsked {
    explicit PdfPageTurnsAsked(composer_view::ComposerViewController& editor)
    {
        editor.pdfPageAdvanceSubject()
            .asObservable()
            .subscribe([this](bool forward) { turns.push_back(forward); })
            .disposed(bag);
    }
    PdfPageTurnsAsked(const PdfPageTurnsAsked&) = delete;
    PdfPageTurnsAsked& operator=(const PdfPageTurnsAsked&) = delete;

    std::vector<bool> turns;
    platform::reactive::DisposeBag bag;
};

} // namespace composer_view_test
