#pragma once

#include <ComposerTools/MaskEdits.hpp>
#include <ComposerTools/MaskSubtool.hpp>

#include <platform/async/Queue.hpp>
#include <platform/async/Semaphore.hpp>
#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/Slider.hpp>

#include <QColor>
#include <QPointer>
#include <QUuid>

namespace composer_tools {

inline constexpr const char* maskWandFillQueueLabel = "com.plumo.plumo3.MaskWandToolView";

// Marks a drag of the sensitivity slider: which drag, and the action every state of it reports.
struct MaskWandSensitivityScratchState {
    QUuid operationId;
    MaskAction action;
};

// Selects into "WORK" the area around the seed whose colour lies within the tolerance of the seed's (clearing it
// first) and returns the seed's colour; none when the buffers have no pixels or nothing opaque is near the seed.
// Touches only CPU pixels, so it runs on the fill queue.
std::optional<QColor> runWandFill(
    model::MaskToolImageBuffer& image, model::MaskToolMaskBuffer& work, QPointF seed, float tolerance);

// The wand's setting: the Sensitivity slider.
class MaskWandToolView final : public MaskToolView {
public:
    explicit MaskWandToolView(QWidget* parent = nullptr);

    [[nodiscard]] model::MaskToolType toolType() const override { return model::MaskToolType::wand; }
    void setStore(std::shared_ptr<MaskStore> store);

    [[nodiscard]] platform::ui::Slider* sensitivitySlider() const { return sensitivitySlider_; }
    [[nodiscard]] platform::ui::Label* sensitivityValueLabel() const { return sensitivityValueLabel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh(const MaskStoreState& state);

    platform::reactive::DisposeBag disposeBag_;
    QPointer<platform::ui::Label> sensitivityLabel_;
    QPointer<platform::ui::Label> sensitivityValueLabel_;
    QPointer<platform::ui::Slider> sensitivitySlider_;
    std::shared_ptr<MaskStore> store_;
};

// The magic wand: a click adds the area of similar colour around it to the mask; dragging the sensitivity
// slider afterwards re-runs that fill with the new tolerance. The pixel search runs on a serial queue of its own;
// the click and the slider's last value wait for it, values in between are filled one at a time in the
// background and dropped while a fill runs. GPU passes stay on the GUI thread.
class MaskWandTool final : public MaskSubtool, public std::enable_shared_from_this<MaskWandTool> {
public:
    static std::shared_ptr<MaskWandTool> make(std::shared_ptr<model::MaskToolImageBuffer> imageBuffer,
        const QUuid& composedElementId, std::shared_ptr<platform::async::Queue> fillQueue = nullptr);
    ~MaskWandTool() override;
    MaskWandTool(const MaskWandTool&) = delete;
    MaskWandTool& operator=(const MaskWandTool&) = delete;

    [[nodiscard]] std::pair<QImage, QImage> buttonImage() const override;
    [[nodiscard]] std::vector<platform::reactive::Observable<MaskMutation>> stateObservables() const override
    {
        return stateObservables_;
    }
    [[nodiscard]] const std::shared_ptr<MaskStore>& store() const override { return store_; }
    void setStore(std::shared_ptr<MaskStore> store) override;
    [[nodiscard]] model::MaskToolType toolType() const override { return model::MaskToolType::wand; }
    [[nodiscard]] MaskToolView* toolView() const override { return toolView_; }
    [[nodiscard]] bool hasOverlay() const override { return false; }
    void draw(QWidget&, QPainter&, const ViewToImageTransformProvider&) override { }
    std::optional<MaskMutation> tapMutator(
        platform::ui::TapGestureRecognizer& recognizer, const ViewToImageTransformProvider& transformProvider) override;
    std::optional<MaskMutation> strokeMutator(
        common::StrokeGestureRecognizer&, const ViewToImageTransformProvider&, InsetViewInstaller&) override
    {
        return std::nullopt;
    }

    // The fill at a point of the canvas view.
    MaskMutation tapMutation(QPointF viewPoint, const QTransform& viewToImage);

private:
    MaskWandTool(std::shared_ptr<model::MaskToolImageBuffer> imageBuffer, const QUuid& composedElementId,
        std::shared_ptr<platform::async::Queue> fillQueue);
    // The whole fill, waited for: prepared, it first draws the layer masked by "CURR" and keeps "CURR" in "PREV".
    bool fillJob(bool prepare, const MaskToolState& toolState, QPointF seed, float tolerance);
    platform::reactive::Observable<MaskMutation> sensitivityMutations();
    platform::reactive::Observable<MaskMutation> sensitivityChanged(float value);
    MaskMutation sensitivityChangedMutation(float value, std::optional<QColor> seedColor);
    MaskMutation sensitivityEndedMutation(float value);

    QPointer<MaskWandToolView> toolView_;
    std::shared_ptr<platform::async::Queue> fillQueue_;
    // Held while a background fill of the slider runs, until its result has been applied.
    std::shared_ptr<platform::async::Semaphore> semaphore_;
    std::shared_ptr<model::MaskToolImageBuffer> imageBuffer_;
    QUuid composedElementId_;
    std::vector<platform::reactive::Observable<MaskMutation>> stateObservables_;
    std::shared_ptr<MaskStore> store_;
    // The running slider drag: the tool state it began on and its id.
    std::optional<MaskToolState> dragToolState_;
    std::optional<QUuid> dragOperationId_;
};

} // namespace composer_tools
