#pragma once

#include <ComposerTools/MaskSubtool.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/Slider.hpp>
#include <platform/ui/Switch.hpp>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace composer_tools {

// Marks a drag of the brush's size or opacity slider, so that only its last state is an undo step.
struct MaskBrushToolSizeScratch { };
struct MaskBrushToolOpacityScratch { };

// The brush's settings for the paint or erase subtool.
model::MaskDocument settingMaskSize(const model::MaskDocument& document, float size, model::MaskToolType toolType);
model::MaskDocument settingMaskInset(const model::MaskDocument& document, bool inset, model::MaskToolType toolType);

MaskMutation brushSliderBeganReducer(std::any scratch, MaskParameter parameter);
MaskMutation brushSizeChangedReducer(float size, model::MaskToolType toolType);
MaskMutation brushOpacityChangedReducer(float opacity, model::MaskToolType toolType);
MaskMutation brushSliderEndedReducer(MaskParameter parameter);
MaskMutation brushInsetReducer(bool inset, model::MaskToolType toolType);

// The paint and erase subtools' settings: Size (1 to 80 points), Opacity and the magnifier's Inset switch.
class MaskBrushToolView final : public MaskToolView {
public:
    explicit MaskBrushToolView(model::MaskToolType toolType, QWidget* parent = nullptr);

    [[nodiscard]] model::MaskToolType toolType() const override { return toolType_; }
    // The size slider's, the opacity slider's and the switch's mutators, in that order.
    [[nodiscard]] const std::vector<platform::reactive::Observable<MaskMutation>>& stateObservables() const
    {
        return stateObservables_;
    }
    void setStore(std::shared_ptr<MaskStore> store);

    [[nodiscard]] platform::ui::Slider* sizeSlider() const { return sizeSlider_; }
    [[nodiscard]] platform::ui::Slider* opacitySlider() const { return opacitySlider_; }
    [[nodiscard]] platform::ui::Switch* insetSwitch() const { return insetSwitch_; }
    [[nodiscard]] platform::ui::Label* sizeValueLabel() const { return sizeValueLabel_; }
    [[nodiscard]] platform::ui::Label* opacityValueLabel() const { return opacityValueLabel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh(const MaskStoreState& state);
    void layoutViews();

    model::MaskToolType toolType_;
    platform::reactive::DisposeBag disposeBag_;
    QPointer<QWidget> sizeGroup_;
    QPointer<QWidget> opacityGroup_;
    QPointer<platform::ui::Label> sizeKeyLabel_;
    QPointer<platform::ui::Label> sizeValueLabel_;
    QPointer<platform::ui::Slider> sizeSlider_;
    QPointer<platform::ui::Label> opacityKeyLabel_;
    QPointer<platform::ui::Label> opacityValueLabel_;
    QPointer<platform::ui::Slider> opacitySlider_;
    QPointer<platform::ui::Label> insetLabel_;
    QPointer<platform::ui::Switch> insetSwitch_;
    std::vector<platform::reactive::Observable<MaskMutation>> stateObservables_;
    std::shared_ptr<MaskStore> store_;
};

} // namespace composer_tools
