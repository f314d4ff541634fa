#pragma once

// An editor on a generated project, shown in a window, its states recorded.
#include <ComposerView/ComposerViewController.hpp>

#include <PersistentStore/PersistentStore.hpp>
#include <StoredProject/StoredProject.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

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

// The editor shown in a window of the given size, its states recorded.
struct EditorStage {
    platform::ui::WindowHost window;
    std::shared_ptr<ComposerViewController> editor;
    std::vector<ComposerState> states;
    platform::reactive::DisposeBag bag;

    EditorStage(model::CompositionDocument document, QSize size = { 1024, 768 })
        : editor(std::make_shared<ComposerViewController>(
            std::move(document), persistent_store::PersistentStore::shared().mainStoreIdentifier()))
    {
        editor->viewModel()->stateObservable()
            .subscribe([this](const ComposerState& state) { states.push_back(state); })
            .disposed(bag);
        window.resize(size);
        window.setRootViewController(editor);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
    }

    bool reached(ComposerStateMutation mutation)
    {
        return platform::async::MainQueue::runUntil([&] {
            QApplication::processEvents();
            return std::any_of(states.begin(), states.end(),
                [mutation](const ComposerState& state) { return state.lastMutation == mutation; });
        }, std::chrono::seconds(30));
    }
};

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

} // namespace composer_view_test
