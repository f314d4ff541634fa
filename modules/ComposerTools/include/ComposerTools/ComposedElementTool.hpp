#pragma once

#include <ComposerTools/ComposedElementToolRefreshType.hpp>
#include <ComposerTools/ComposedElementToolType.hpp>
#include <ComposerTools/ControllerStore.hpp>

#include <Common/CanvasTransformProvider.hpp>
#include <MetalGlobals/RendererOptions.hpp>
#include <Model/ComposedElement.hpp>

#include <platform/reactive/Observable.hpp>
#include <platform/reactive/Relays.hpp>
#include <platform/reactive/Subjects.hpp>

#include <QIcon>
#include <QTransform>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QWidget;

namespace platform::ui {
class GestureRecognizer;
class ViewController;
} // namespace platform::ui

namespace composer_tools {

// The canvas's spaces as the tools need them: besides view, canvas and renderer, the layer's image normalised to
// 0...1 over its bounds after (transformed) and before (untransformed) the element's own transform.
class ViewToImageTransformProvider : public common::CanvasTransformProvider {
public:
    virtual QTransform viewToTransformedImageTransform() const = 0;
    virtual QTransform viewToUntransformedImageTransform() const = 0;
};

// Draws on the canvas's overlay on its behalf.
class ViewDrawingDelegate {
public:
    virtual ~ViewDrawingDelegate() = default;
    virtual void draw(QWidget& view, QPainter& context, const ViewToImageTransformProvider& transformProvider) = 0;
};

// Redraws the canvas's overlay, when something draws on it.
class OverlayViewRefresher {
public:
    virtual ~OverlayViewRefresher() = default;
    virtual void refreshOverlayView() = 0;
};

// A view a tool puts over the canvas that follows the screen's store (the mask brush's magnifier).
class InsetView {
public:
    virtual ~InsetView() = default;
    virtual QWidget* insetWidget() = 0;
    virtual void setControllerStore(std::shared_ptr<ControllerStore> store) = 0;
};

// Puts an inset view over the canvas and hands it the screen's store.
class InsetViewInstaller {
public:
    virtual ~InsetViewInstaller() = default;
    virtual void installInsetView(InsetView& inset) = 0;
};

// One edit of the layer by a tool: a pure change applied to whatever layer the store holds then, and what the
// canvas must redraw.
struct ComposedElementToolEdit {
    ComposedElementMutator mutator;
    ComposedElementToolRefreshType refreshType;
};

// A tool of the element tools screen as its host sees it. The host activates at most one at a time
// (willActivate first, didDeactivate last), feeds every tool's edits into its store whether active or not, and
// folds update(with:) over all tools on Done.
class ComposedElementTool : public ViewDrawingDelegate {
public:
    virtual QIcon buttonImage() const = 0;
    virtual const platform::reactive::BehaviorRelay<bool>& canRedoRelay() const = 0;
    virtual const platform::reactive::BehaviorRelay<bool>& canUndoRelay() const = 0;
    // Attached to the canvas overlay while the tool is active.
    virtual std::vector<platform::ui::GestureRecognizer*> gestureRecognizers() const = 0;
    virtual platform::reactive::Observable<ComposedElementToolEdit> observable() const = 0;
    // How the canvas renders the layer while the tool is active.
    virtual metal_globals::RendererOptions rendererOptions() const = 0;
    virtual ComposedElementToolType toolType() const = 0;
    // The tool's property panel, shown under the canvas while the tool is active.
    virtual std::shared_ptr<platform::ui::ViewController> toolViewController() const = 0;
    // Receives undo and redo while the tool is active.
    virtual platform::reactive::PublishSubject<ComposedElementToolUndoOperation> undoSubject() const = 0;
    // Whether the tool becomes the overlay's drawing delegate while active.
    virtual bool drawsOverlay() const = 0;
    virtual void didDeactivate() = 0;
    virtual void willActivate() = 0;
    // The tool's result written into a copy of the layer, and whether that changed it.
    virtual std::pair<model::ComposedElement, bool> update(const model::ComposedElement& composedElement) = 0;
};

} // namespace composer_tools
