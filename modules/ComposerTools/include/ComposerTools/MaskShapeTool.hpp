#pragma once

#include <ComposerTools/MaskEdits.hpp>
#include <ComposerTools/MaskShapeGeometry.hpp>
#include <ComposerTools/MaskSubtool.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/Slider.hpp>

#include <QPointer>
#include <QUuid>

namespace composer_tools {

// A rectangle or ellipse drag in progress: the handle being dragged (none for a new shape), its offset from the
// finger, and the touch-down point and the shape in view points.
struct MaskToolShapeScratchState {
    std::optional<MaskToolShapeHandle> trackingHandle;
    QPointF trackingHandleOffset;
    QPointF startViewPoint;
    std::optional<QRectF> startViewRect;
};

// Marks a drag of a shape's opacity slider; every state of the drag reports `action`.
struct MaskToolShapeOpacityScratchState {
    MaskAction action;
};

// The shape of `toolType` filled into "WORK" at `opacity` and united with "PREV" into "CURR".
void drawMaskShape(model::MaskToolType toolType, const QRectF& imageRect, float opacity, const MaskBuffers& buffers);

// The shape mutators, with `viewToImage` the canvas's view to untransformed image transform.
MaskMutation shapeBeganMutation(QPointF start, const QTransform& viewToImage);
MaskMutation shapeMovedMutation(
    QPointF location, const QTransform& viewToImage, model::MaskToolType toolType, const QUuid& layerId);
MaskMutation shapeOpacityBeganMutation(model::MaskToolType toolType);
MaskMutation shapeOpacityChangedMutation(float opacity, model::MaskToolType toolType, const QUuid& layerId);
MaskMutation shapeOpacityEndedMutation(const QUuid& layerId);

// The rectangle's and the ellipse's setting: the Opacity slider.
class MaskShapeToolView final : public MaskToolView {
public:
    explicit MaskShapeToolView(model::MaskToolType toolType, QWidget* parent = nullptr);

    [[nodiscard]] model::MaskToolType toolType() const override { return toolType_; }
    void setStore(std::shared_ptr<MaskStore> store);

    [[nodiscard]] platform::ui::Slider* opacitySlider() const { return opacitySlider_; }
    [[nodiscard]] platform::ui::Label* opacityValueLabel() const { return opacityValueLabel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh(const MaskStoreState& state);

    platform::reactive::DisposeBag disposeBag_;
    QPointer<platform::ui::Label> opacityKeyLabel_;
    QPointer<platform::ui::Label> opacityValueLabel_;
    QPointer<platform::ui::Slider> opacitySlider_;
    model::MaskToolType toolType_;
    std::shared_ptr<MaskStore> store_;
};

// Cuts a rectangle or an ellipse out of the layer. The last shape stays editable through eight handles on the
// overlay until another edit fixes it into the mask.
class MaskShapeTool final : public MaskSubtool {
public:
    MaskShapeTool(model::MaskToolType toolType, const QUuid& composedElementId);
    ~MaskShapeTool() override;
    MaskShapeTool(const MaskShapeTool&) = delete;
    MaskShapeTool& operator=(const MaskShapeTool&) = delete;

    [[nodiscard]] std::pair<QImage, QImage> buttonImage() const override;
    [[nodiscard]] std::vector<platform::reactive::Observable<MaskMutation>> stateObservables() const override
    {
        return stateObservables_;
    }
    [[nodiscard]] const std::shared_ptr<MaskStore>& store() const override { return store_; }
    void setStore(std::shared_ptr<MaskStore> store) override;
    [[nodiscard]] model::MaskToolType toolType() const override { return toolType_; }
    [[nodiscard]] MaskToolView* toolView() const override { return toolView_; }
    [[nodiscard]] bool hasOverlay() const override { return true; }
    void draw(QWidget& view, QPainter& context, const ViewToImageTransformProvider& transformProvider) override;
    std::optional<MaskMutation> tapMutator(
        platform::ui::TapGestureRecognizer&, const ViewToImageTransformProvider&) override
    {
        return std::nullopt;
    }
    std::optional<MaskMutation> strokeMutator(common::StrokeGestureRecognizer& recognizer,
        const ViewToImageTransformProvider& transformProvider, InsetViewInstaller& insetViewInstaller) override;

private:
    QPointer<MaskShapeToolView> toolView_;
    QUuid composedElementId_;
    std::vector<platform::reactive::Observable<MaskMutation>> stateObservables_;
    model::MaskToolType toolType_;
    std::shared_ptr<MaskStore> store_;
};

} // namespace composer_tools
