// The text and drawing editors opened from the editor: editing the selected layer's text or drawing, and adding
// a new one, with the live camera paused while they show.
#include <ComposerView/ComposerViewController.hpp>

#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerLowerToolViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <Camera/Camera.hpp>
#include <Common/Constants.hpp>
#include <Drawing/DrawingViewController.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <PersistentStore/StoredElementCopies.hpp>
#include <Text/TextEditorViewController.hpp>
#include <TimeLabelView/TimeLabelView.hpp>
#include <Worker/ContentTick.hpp>

#include <platform/async/MainQueue.hpp>

#include <QDebug>

namespace composer_view {

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using platform::reactive::Observable;

std::shared_ptr<ComposerViewController> lockEditor(const std::weak_ptr<platform::ui::ViewController>& weak)
{
    return std::static_pointer_cast<ComposerViewController>(weak.lock());
}

// A stored drawing document again, under a new store identity, for the copied sequence.
model::DrawingSequenceDocument documentFor(const model::DrawingSequenceDocument& d, model::DrawingSequence sequence)
{
    return model::DrawingSequenceDocument(std::move(sequence), d.brushSize, d.eraserSize, d.fillColor,
        d.flowerInnerCurvePercent, d.flowerInnerRadiusPercent, d.flowerNumberOfPoints, d.flowerOuterCurvePercent,
        d.ghostAfter, d.ghostBefore, d.imageFormat, d.imageQuality, d.isPressureEnabled, d.locked,
        d.polygonInnerRadiusPercent, d.polygonNumberOfPoints, d.selectedDrawingIndex, d.selectedElementIndexSet,
        d.selectedNodeAddresses, d.selectedTool, d.tags, d.title, d.videoFileFormat, d.viewCenter, d.viewScale);
}

} // namespace

void ComposerViewController::pauseCameraForEditor(bool wasRunning)
{
    if (!wasRunning) {
        return;
    }
    camera::Camera& camera = camera::Camera::shared();
    camera.stopRunning();
    auto* metalView = canvasViewController_->metalView();
    if (camera.isRenderableViewAttached(metalView)) {
        camera.detachRenderableView(metalView);
    }
}

void ComposerViewController::resumeCameraAndDismissEditor(bool wasRunning)
{
    if (wasRunning) {
        camera::Camera& camera = camera::Camera::shared();
        try {
            camera.startRunning();
        } catch (const std::exception& error) {
            qWarning().noquote() << "The camera did not start again:" << error.what();
        }
        auto* metalView = canvasViewController_->metalView();
        if (!camera.isRenderableViewAttached(metalView)) {
            camera.attachRenderableView(metalView);
        }
    }
    const auto weak = weak_from_this();
    dismiss(true, [weak] {
        if (const auto self = lockEditor(weak)) {
            self->isPresentingComposerTool_ = false;
        }
    });
}

// Presents an editor whose results arrive on `results`; after each one the camera comes back and the editor goes,
// once the editor has finished its own emission.
template <typename Result>
Observable<Result> ComposerViewController::presentEditor(const std::shared_ptr<platform::ui::ViewController>& editor,
    Observable<Result> results, std::function<void()> didPresent)
{
    editor->setModalPresentationStyle(platform::ui::PresentationStyle::custom);
    editor->setTransitioningDelegate(transitions());
    const bool wasRunning = camera::Camera::shared().isRunning();
    const auto weak = weak_from_this();
    isPresentingComposerTool_ = true;
    present(editor, true, [weak, wasRunning, didPresent = std::move(didPresent)] {
        if (const auto self = lockEditor(weak)) {
            self->pauseCameraForEditor(wasRunning);
        }
        if (didPresent) {
            didPresent();
        }
    });
    return Observable<Result>::create([results, weak, wasRunning](platform::reactive::Observer<Result> observer) {
        return results.subscribe(
            [observer, weak, wasRunning](const Result& result) {
                observer.onNext(result);
                platform::async::MainQueue::async([weak, wasRunning] {
                    if (const auto self = lockEditor(weak)) {
                        self->resumeCameraAndDismissEditor(wasRunning);
                    }
                });
            },
            [observer](std::exception_ptr error) { observer.onError(error); }, [observer] { observer.onCompleted(); });
    });
}

Observable<std::optional<model::TextElement>> ComposerViewController::presentTextEditor(
    const std::optional<model::TextElement>& textElement, bool isNewAsset, double width)
{
    auto editor = std::make_shared<text::TextEditorViewController>(
        textElement, app_settings::AppSettings::shared(), width, isNewAsset);
    return presentEditor(editor, editor->textElementObservable(), {});
}

Observable<ComposerViewController::DrawingSequenceResult> ComposerViewController::presentDrawingEditor(
    const model::DrawingSequenceDocument& document, bool isNewAsset)
{
    const auto& settings = app_settings::AppSettings::shared();
    auto editor = drawing::DrawingViewController::make(document, app_settings::AppSettings::shared(),
        settings.advancedDrawingToolsEnabled(), nullptr, isNewAsset, true);
    if (!editor) {
        return Observable<DrawingSequenceResult>::empty();
    }
    editor->setProjectTitle(viewModel_->document().title);
    const std::weak_ptr<drawing::DrawingViewController> weakEditor = editor;
    return presentEditor(editor, editor->observable(), [weakEditor] {
        if (const auto shown = weakEditor.lock()) {
            shown->connectCanvasStore();
        }
    });
}

ComposerViewController::ActionStream ComposerViewController::editButtonStateActions()
{
    const auto weak = self_;
    return lowerToolViewController_->editButtonObservable()
        .filter([weak](platform::reactive::Unit) {
            const auto self = weak->lock();
            return self && self->canOpenElementTool();
        })
        .flatMap([weak](platform::reactive::Unit) {
            const auto self = weak->lock();
            return self ? self->editSelectedLayer() : Observable<ComposerStateAction>::empty();
        });
}

ComposerViewController::ActionStream ComposerViewController::editSelectedLayer()
{
    const model::CompositionDocument document = viewModel_->document();
    const auto& selected = document.selectedComposedElement;
    if (!selected) {
        return Observable<ComposerStateAction>::empty();
    }
    if (const auto* text = selected->element.textElement()) {
        const model::ComposedElement edited = *selected;
        const QString store = storeIdentifier_;
        const bool simple = isSimpleUIStyle_;
        const AddAssetServices services = resolvedAddServices();
        return presentTextEditor(*text, false, document.composition.canvasFrame.width())
            .map([edited, store, simple, services](const std::optional<model::TextElement>& result) {
                return ComposerStateAction { [result, edited, store, simple, services](const ComposerState& state) {
                    return replacingEditedText(state, result, edited, store, simple, services);
                } };
            });
    }
    if (selected->element.drawingSequence() != nullptr) {
        return editDrawingSequenceLayer(document);
    }
    return Observable<ComposerStateAction>::empty();
}

ComposerViewController::ActionStream ComposerViewController::editDrawingSequenceLayer(
    const model::CompositionDocument& document)
{
    const model::ComposedElement& layer = *document.selectedComposedElement;
    const model::DrawingSequence& sequence = *layer.element.drawingSequence();
    auto& store = persistent_store::PersistentStore::shared();
    std::optional<model::DrawingSequenceDocument> found;
    try {
        found = store.drawingSequenceDocument(sequence, false);
    } catch (const std::exception&) {
        found.reset();
    }
    std::optional<model::DrawingSequenceDocument> opened;
    try {
        // The editor works on a copy: the layer keeps its drawing until the edit comes back.
        model::DrawingSequence copy = persistent_store::copyingToStore(store, sequence, storeIdentifier_);
        if (found) {
            opened = documentFor(*found, std::move(copy));
            store.insertDrawingSequenceDocument(*opened);
        } else {
            opened = store.drawingSequenceDocument(copy, true);
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << "The drawing could not be opened:" << error.what();
        return Observable<ComposerStateAction>::empty();
    }
    if (!opened) {
        return Observable<ComposerStateAction>::empty();
    }
    const double localTick = static_cast<double>(document.playheadTick - layer.startTick);
    const double contentTick = worker::contentTick(layer, localTick).value_or(0);
    const auto drawings = static_cast<std::int64_t>(opened->drawingSequence.drawings.size());
    const auto index = static_cast<std::int64_t>(
        contentTick * static_cast<double>(opened->drawingSequence.framesPerSecond) / common::Constants::ticksPerSecond);
    opened->selectedDrawingIndex = std::min(drawings - 1, std::max<std::int64_t>(0, index));
    opened->selectedElementIndexSet.reset();
    opened->selectedNodeAddresses.reset();
    if ((opened->selectedTool == model::DrawingToolType::transform
            || opened->selectedTool == model::DrawingToolType::modify)
        && !app_settings::AppSettings::shared().advancedDrawingToolsEnabled()) {
        opened->selectedTool = model::DrawingToolType::brush;
    }
    return drawingEditorActions(*opened, false);
}

ComposerViewController::ActionStream ComposerViewController::drawingEditorActions(
    const model::DrawingSequenceDocument& document, bool isNewAsset)
{
    return presentDrawingEditor(document, isNewAsset).map([](const DrawingSequenceResult& saved) {
        return replacingDrawingSequenceAction(saved.first, saved.second);
    });
}

ComposerViewController::ActionStream ComposerViewController::addDrawingSequenceAsset()
{
    auto& store = persistent_store::PersistentStore::shared();
    std::optional<model::DrawingSequenceDocument> document;
    try {
        const model::DrawingSequence sequence = store.newDrawingSequence(storeIdentifier_);
        document = store.drawingSequenceDocument(sequence, true);
    } catch (const std::exception& error) {
        qWarning().noquote() << "A new drawing could not be made:" << error.what();
        return Observable<ComposerStateAction>::empty();
    }
    if (!document) {
        return Observable<ComposerStateAction>::empty();
    }
    const bool simple = isSimpleUIStyle_;
    const AddAssetServices services = resolvedAddServices();
    const model::DrawingSequence sequence = document->drawingSequence;
    const ComposerStateAction add { [sequence, simple, services](const ComposerState& state) {
        return addDrawingSequenceLayer(state, sequence, simple, services);
    } };
    // The layer is there first; each drawing the user finishes then replaces its sequence.
    return Observable<ComposerStateAction>::merge(
        { Observable<ComposerStateAction>::just(add), drawingEditorActions(*document, true) });
}

ComposerViewController::ActionStream ComposerViewController::addTextAsset()
{
    const QString store = storeIdentifier_;
    const bool simple = isSimpleUIStyle_;
    const AddAssetServices services = resolvedAddServices();
    return presentTextEditor(std::nullopt, true, viewModel_->document().composition.canvasFrame.width())
        .filter([](const std::optional<model::TextElement>& text) { return text.has_value(); })
        .map([store, simple, services](const std::optional<model::TextElement>& text) {
            return ComposerStateAction { [text = *text, store, simple, services](const ComposerState& state) {
                return addTextLayer(state, text, store, simple, services);
            } };
        });
}

} // namespace composer_view
