#pragma once

#include "TransformFixtures.hpp"

#include <MetalGlobals/RenderableMTKView.hpp>

#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ProjectLockManager.hpp>

#include <Worker/WorkerServices.hpp>

#include <platform/async/Promise.hpp>

#include <QWidget>

namespace composer_view_test {

// Pictures the image workers load, one solid colour each.
class SolidImages final : public worker::StoredImageSource {
public:
    explicit SolidImages(QColor colour)
        : colour_(colour)
    {
    }
    platform::async::Promise<QImage> loadImage(const model::ImageElement& element) override;

private:
    QColor colour_;
};

// A 200 by 100 image layer of one colour, loaded, at a canvas location, with a still segmented motion.
model::ComposedElement colouredLayer(QColor colour, QPointF location, std::int64_t layerIndex = 0);

// The canvas in a window, its manager, the view model over a document and the lock guard, wired as the editor
// wires them, enabled.
class CanvasStage {
public:
    // `save` receives the autosaves (none: they go nowhere).
    explicit CanvasStage(model::CompositionDocument document, bool advanced = true, bool checkerboard = false,
        QSize size = QSize(800, 600), std::function<void(const model::CompositionDocument&)> save = {});
    ~CanvasStage();

    void send(const composer_view_model::ComposerStateAction& action) { actions.onNext(action); }
    // Processes events until the view model's current state satisfies the condition.
    bool waitFor(const std::function<bool(const composer_view_model::ComposerState&)>& condition);
    QImage grab();

    QWidget window;
    std::shared_ptr<composer_view::CanvasViewController> canvas;
    std::shared_ptr<composer_view::ComposerCanvasViewManager> manager;
    std::shared_ptr<composer_view_model::ComposerViewModel> viewModel;
    std::shared_ptr<composer_view::ProjectLockManager> lockManager;
    platform::reactive::PublishSubject<composer_view_model::ComposerStateAction> actions;
    std::vector<composer_view_model::ComposerState> published;
    platform::reactive::DisposeBag bag;
    double clock = 100;
    bool exposed = false;
};

} // namespace composer_view_test
