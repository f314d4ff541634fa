#pragma once

#include <ComposerTools/ComposedElementTool.hpp>
#include <ComposerTools/MaskModel.hpp>
#include <ComposerTools/MaskSubtool.hpp>
#include <ComposerTools/MaskToolViewController.hpp>

#include <Common/UndoStack.hpp>

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace platform::async {
class Queue;
} // namespace platform::async

namespace composer_tools {

class CanvasViewController;

// What the mask tool reaches outside the screen; tests put fakes here.
struct MaskToolServices {
    MaskSegmentationServices segmentation = MaskSegmentationServices::standard();
    // The wand's fill queue; a serial queue of its own when null.
    std::shared_ptr<platform::async::Queue> wandFillQueue;
};

// The initial mask model of a layer: its mask settings (the defaults without), "CURR" and "WORK" naming its mask
// file and "PREV" nothing. Buffers may be null (a layer without area).
MaskModel initialMaskModel(const model::ComposedElement& composedElement,
    std::shared_ptr<model::MaskToolMaskBuffer> curr, std::shared_ptr<model::MaskToolMaskBuffer> prev,
    std::shared_ptr<model::MaskToolMaskBuffer> work);

// Cuts parts of the layer away with five subtools (wand, erase, rectangle, ellipse, paint). It owns the mask
// store, the three shared buffers, the undo stack, the canvas gestures and the panel; it hands each gesture to the
// active subtool, turns mask states into edits of the layer, reloads the buffers on undo and redo, and writes the
// mask into the layer's mask file when the screen is done.
class MaskTool final : public ComposedElementTool {
public:
    MaskTool(const model::ComposedElement& composedElement, CanvasViewController& canvas,
        MaskToolServices services = {});
    ~MaskTool() override;

    QIcon buttonImage() const override;
    const platform::reactive::BehaviorRelay<bool>& canRedoRelay() const override;
    const platform::reactive::BehaviorRelay<bool>& canUndoRelay() const override;
    std::vector<platform::ui::GestureRecognizer*> gestureRecognizers() const override;
    platform::reactive::Observable<ComposedElementToolEdit> observable() const override { return observable_; }
    metal_globals::RendererOptions rendererOptions() const override;
    static constexpr ComposedElementToolType type = ComposedElementToolType::mask;
    ComposedElementToolType toolType() const override { return type; }
    std::shared_ptr<platform::ui::ViewController> toolViewController() const override;
    platform::reactive::PublishSubject<ComposedElementToolUndoOperation> undoSubject() const override
    {
        return undoSubject_;
    }
    bool drawsOverlay() const override { return true; }
    void didDeactivate() override { }
    void willActivate() override;
    std::pair<model::ComposedElement, bool> update(const model::ComposedElement& composedElement) override;
    void draw(QWidget& view, QPainter& context, const ViewToImageTransformProvider& transformProvider) override;

    [[nodiscard]] const std::shared_ptr<MaskStore>& store() const { return store_; }
    [[nodiscard]] const std::shared_ptr<MaskToolViewController>& panel() const { return toolViewController_; }
    [[nodiscard]] const std::vector<std::shared_ptr<MaskSubtool>>& subtools() const { return maskSubtools_; }
    [[nodiscard]] std::optional<model::MaskToolType> activeToolType() const { return activeToolType_; }

private:
    MaskSubtool* activeSubtool() const;
    void handleState(const MaskStoreState& state);
    void select(model::MaskToolType toolType);

    platform::reactive::DisposeBag disposeBag_;
    std::vector<std::shared_ptr<MaskSubtool>> maskSubtools_;
    std::shared_ptr<MaskToolViewController> toolViewController_;
    std::unique_ptr<platform::ui::TapGestureRecognizer> tap_;
    std::unique_ptr<common::StrokeGestureRecognizer> stroke_;
    std::shared_ptr<common::UndoStack<MaskUndoableModel>> undoStack_;
    QPointer<CanvasViewController> overlayViewRefresher_;
    std::optional<model::MaskToolType> activeToolType_;
    platform::reactive::PublishSubject<ComposedElementToolUndoOperation> undoSubject_;
    bool isInitialized_ = false;
    QUuid composedElementId_;
    platform::reactive::Observable<ComposedElementToolEdit> observable_;
    // Last, so that its pipeline, which calls back into the members above, goes first.
    std::shared_ptr<MaskStore> store_;
};

// The layer with the mask "CURR" of the tool state holds, as the mask tool's commit gives it: none for an empty
// mask, the layer's own loadable when its file holds the same pixels, else the saved "CURR" file. Returns the layer
// and whether its mask changed.
std::pair<model::ComposedElement, bool> committingMask(model::ComposedElement composedElement, const MaskToolState& toolState);

} // namespace composer_tools
