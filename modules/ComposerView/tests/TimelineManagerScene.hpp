#pragma once

#include "TimelineFixtures.hpp"

#include <ComposerView/ComposerTimelineViewManager.hpp>
#include <ComposerView/ProjectLockManager.hpp>
#include <ComposerView/TimelineState.hpp>
#include <ComposerView/TimelineViewController.hpp>

#include <ThumbnailCache/ThumbnailCache.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <memory>

namespace composer_view_test {

// Where the scene's thumbnails come from (an empty memory cache when absent) and where the view model saves.
struct ManagerSceneServices {
    std::shared_ptr<const composer_view::TimelineThumbnailSource> thumbnails;
    std::function<void(const model::CompositionDocument&)> save;
};

inline std::shared_ptr<const composer_view::TimelineThumbnailSource> memorySource(
    thumbnail_cache::ThumbnailCache& cache)
{
    auto source = std::make_shared<composer_view::TimelineThumbnailSource>();
    source->cache = &cache;
    source->provider = [](const model::ComposableElementWrapper&) { return nullptr; };
    return source;
}

// A timeline of the given size over a document, its manager bound to the editor's view model.
struct ManagerScene {
    ManagerScene(model::CompositionDocument document, bool isSimpleUIStyle = false, QSize size = { 400, 137 },
        double screenHeight = 1000, ManagerSceneServices services = {})
        : controller(std::make_shared<composer_view::TimelineViewController>(
            isSimpleUIStyle, services.thumbnails ? services.thumbnails : memorySource(*cache)))
    {
        controller->view()->resize(size);
        controller->view()->show();
        manager = std::make_unique<composer_view::ComposerTimelineViewManager>(controller,
            composer_view::TimelineHeight { [this] { return static_cast<double>(controller->view()->height()); },
                [this](double height) { controller->view()->resize(controller->view()->width(), qRound(height)); },
                [screenHeight] { return screenHeight; } },
            isSimpleUIStyle);
        manager->toggleComposedElementTools = [this] { ++toolToggles; };
        viewModel = composer_view_model::ComposerViewModel::create(composer_view_model::mainViewModelLabel,
            composer_view_model::ComposerState {
                std::move(document), composer_view_model::ComposerStateMutation::stateInitialized, {}, {} },
            withEditorActions(manager->stateObservables()),
            composer_view_model::ViewModelEnvironment { composer_view_model::mainQueueClock(),
                services.save ? services.save : [](const model::CompositionDocument&) {} });
        manager->setViewModel(viewModel);
        lockManager = composer_view::ProjectLockManager::create(viewModel, controller.get());
        manager->setProjectLockManager(lockManager);
        manager->handleState(
            { viewModel->document(), composer_view_model::ComposerStateMutation::editorReady, {}, {} });
    }

    composer_view_model::ComposerState state() const { return viewModel->state(); }
    // A hold has begun a move or a trim.
    bool isDragging() const
    {
        const composer_view_model::ComposerState current = state();
        return std::any_cast<composer_view::TimelineState>(&current.scratchState) != nullptr;
    }

    // The timeline's sources and one for what the rest of the editor does (the project settings' lock switch).
    std::vector<platform::reactive::Observable<composer_view_model::ComposerStateAction>> withEditorActions(
        std::vector<platform::reactive::Observable<composer_view_model::ComposerStateAction>> sources)
    {
        sources.push_back(editorActions.asObservable());
        return sources;
    }

    platform::reactive::PublishSubject<composer_view_model::ComposerStateAction> editorActions;

    std::shared_ptr<thumbnail_cache::ThumbnailCache> cache
        = thumbnail_cache::ThumbnailCache::make(std::nullopt, QSizeF(72, 45));
    std::shared_ptr<composer_view::TimelineViewController> controller;
    std::unique_ptr<composer_view::ComposerTimelineViewManager> manager;
    std::shared_ptr<composer_view_model::ComposerViewModel> viewModel;
    std::shared_ptr<composer_view::ProjectLockManager> lockManager;
    int toolToggles = 0;
};

inline const model::ComposedElement& layerWithId(const model::CompositionDocument& document, const QUuid& id)
{
    const auto& layers = document.composition.composedElements;
    const auto found = std::find_if(layers.begin(), layers.end(), [&](const auto& layer) { return layer.id == id; });
    EXPECT_NE(found, layers.end());
    return found != layers.end() ? *found : layers.front();
}

// One notch of a mouse wheel over the strip.
inline void wheelOneNotchDown(QWidget* strip)
{
    QWheelEvent wheel(QPointF(200, 20), strip->mapToGlobal(QPointF(200, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip, &wheel);
}

} // namespace composer_view_test
