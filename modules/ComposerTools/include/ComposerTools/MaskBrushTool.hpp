#pragma once

#include <ComposerTools/MaskBrushToolView.hpp>
#include <ComposerTools/MaskSubtool.hpp>

#include <QPointer>
#include <QUuid>

namespace composer_tools {

class MaskToolInsetView;

// The erase and paint brushes: round stamps drawn on the GPU into "WORK" along the stroke and combined with
// "PREV" into "CURR" after every event, so the layer shows the stroke as it goes; one undo step per stroke.
class MaskBrushTool final : public MaskSubtool, public std::enable_shared_from_this<MaskBrushTool> {
public:
    // The magnifier floats this far above the finger.
    static constexpr double insetLift = 98;

    MaskBrushTool(model::MaskToolType toolType, const QUuid& composedElementId, bool isCameraElement);
    ~MaskBrushTool() override;
    MaskBrushTool(const MaskBrushTool&) = delete;
    MaskBrushTool& operator=(const MaskBrushTool&) = delete;

    [[nodiscard]] std::pair<QImage, QImage> buttonImage() const override;
    [[nodiscard]] std::vector<platform::reactive::Observable<MaskMutation>> stateObservables() const override;
    [[nodiscard]] const std::shared_ptr<MaskStore>& store() const override { return store_; }
    void setStore(std::shared_ptr<MaskStore> store) override;
    [[nodiscard]] model::MaskToolType toolType() const override { return toolType_; }
    [[nodiscard]] MaskToolView* toolView() const override { return toolView_; }
    [[nodiscard]] bool hasOverlay() const override { return false; }
    void draw(QWidget&, QPainter&, const ViewToImageTransformProvider&) override { }
    std::optional<MaskMutation> tapMutator(
        platform::ui::TapGestureRecognizer&, const ViewToImageTransformProvider&) override
    {
        return std::nullopt;
    }
    std::optional<MaskMutation> strokeMutator(common::StrokeGestureRecognizer& recognizer,
        const ViewToImageTransformProvider& transformProvider, InsetViewInstaller& insetViewInstaller) override;

    // The magnifier of the running stroke, if it shows one.
    [[nodiscard]] MaskToolInsetView* insetView() const;

private:
    MaskMutation strokeBegan(QPointF start, std::vector<QPointF> extraPoints, QTransform viewToImage,
        QTransform viewToCanvas, InsetViewInstaller* installer);
    MaskMutation strokeMoved(QPointF location, QTransform viewToImage, QTransform viewToCanvas);
    void takeDownInset();

    QPointer<MaskBrushToolView> toolView_;
    QUuid composedElementId_;
    bool isCameraElement_;
    QPointer<MaskToolInsetView> insetView_;
    model::MaskToolType toolType_;
    std::shared_ptr<MaskStore> store_;
};

} // namespace composer_tools
