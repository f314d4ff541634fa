#pragma once

#include <ComposerTools/ComposedElementTool.hpp>
#include <ComposerTools/CropModel.hpp>

#include <Common/UndoStack.hpp>

#include <memory>

namespace common {
class StrokeGestureRecognizer;
} // namespace common

namespace composer_tools {

class CanvasViewController;
class CropToolViewController;

// Crops the layer: a drag near a corner of the frame moves that corner, anywhere else the whole frame; Constrain
// keeps the frame at the canvas's aspect. Draws the frame and shades what lies outside it on the overlay.
class CropTool final : public ComposedElementTool {
public:
    CropTool(const model::ComposedElement& composedElement, CanvasViewController& canvas, const QSizeF& canvasSize);
    ~CropTool() override;

    QIcon buttonImage() const override;
    const platform::reactive::BehaviorRelay<bool>& canRedoRelay() const override;
    const platform::reactive::BehaviorRelay<bool>& canUndoRelay() const override;
    std::vector<platform::ui::GestureRecognizer*> gestureRecognizers() const override;
    platform::reactive::Observable<ComposedElementToolEdit> observable() const override { return observable_; }
    metal_globals::RendererOptions rendererOptions() const override;
    static constexpr ComposedElementToolType type = ComposedElementToolType::crop;
    ComposedElementToolType toolType() const override { return type; }
    std::shared_ptr<platform::ui::ViewController> toolViewController() const override;
    platform::reactive::PublishSubject<ComposedElementToolUndoOperation> undoSubject() const override
    {
        return undoSubject_;
    }
    bool drawsOverlay() const override { return true; }
    void didDeactivate() override { }
    void willActivate() override { }
    std::pair<model::ComposedElement, bool> update(const model::ComposedElement& composedElement) override;
    void draw(QWidget& view, QPainter& context, const ViewToImageTransformProvider& transformProvider) override;

    [[nodiscard]] const std::shared_ptr<CropStore>& store() const { return store_; }
    [[nodiscard]] const std::shared_ptr<CropToolViewController>& panel() const { return toolViewController_; }
    [[nodiscard]] const CropGeometry& geometry() const { return geometry_; }

private:
    CropGeometry geometry_;
    std::shared_ptr<CropToolViewController> toolViewController_;
    std::unique_ptr<common::StrokeGestureRecognizer> stroke_;
    std::shared_ptr<common::UndoStack<CropState>> undoStack_;
    platform::reactive::PublishSubject<ComposedElementToolUndoOperation> undoSubject_;
    std::shared_ptr<CropStore> store_;
    platform::reactive::Observable<ComposedElementToolEdit> observable_;
};

} // namespace composer_tools
