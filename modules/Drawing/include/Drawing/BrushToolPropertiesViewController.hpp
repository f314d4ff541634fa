#pragma once

#include "Drawing/DrawingToolPropertiesViewController.hpp"
#include "Drawing/StrokeTool.hpp"

#include <Common/LabeledSlider.hpp>

#include <platform/ui/Animation.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/Switch.hpp>

#include <QPointer>

namespace drawing {

class BrushSizeSampleView;

// The panel of the brush or the eraser: the tool's size, shown as a dot above the panel while the slider is
// dragged, and, for the brush once a pen has been used, the pressure switch.
class BrushToolPropertiesViewController final : public DrawingToolPropertiesViewController {
    Q_OBJECT

public:
    static constexpr int panelHeight = 70;
    static constexpr int narrowWidth = 212;
    static constexpr int penWidth = 300;
    static constexpr int sampleSide = 100;
    static constexpr int sampleGap = 8;

    explicit BrushToolPropertiesViewController(StrokeToolType strokeToolType);
    ~BrushToolPropertiesViewController() override;

    [[nodiscard]] std::vector<platform::reactive::Observable<DrawingReducer>> stateObservables() const override
    {
        return stateObservables_;
    }
    [[nodiscard]] std::optional<model::DrawingToolType> toolType() const override;

    [[nodiscard]] common::LabeledSlider& sizeLabeledSlider() const { return *sizeLabeledSlider_; }
    [[nodiscard]] platform::ui::Switch* pressureSwitch() const { return pressureSwitch_; }
    [[nodiscard]] QWidget* pressureView() const { return pressureView_; }
    // The size dot while the slider is dragged; null otherwise.
    [[nodiscard]] const BrushSizeSampleView* sampleView() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    [[nodiscard]] bool refreshes(const DrawingState& state) const override;
    void refresh(const DrawingModel& model) override;

private:
    void showSampleView();
    void removeSampleView();
    // The brush's width for whether a pen was seen: at once, or sliding over 0.25 s once on screen.
    void fitToPen(bool penDetected);
    [[nodiscard]] DrawingReducer pressureReducer(bool isOn) const;

    StrokeToolType strokeToolType_;
    // Owned here until the panel's view takes them.
    std::unique_ptr<common::LabeledSlider> unplacedSlider_;
    std::unique_ptr<QWidget> unplacedPressureView_;
    common::LabeledSlider* sizeLabeledSlider_;
    QWidget* pressureView_;
    platform::ui::Label* pressureLabel_;
    platform::ui::Switch* pressureSwitch_;
    QPointer<BrushSizeSampleView> sampleView_;
    platform::ui::Animation widthAnimation_;
    std::vector<platform::reactive::Observable<DrawingReducer>> stateObservables_;
};

} // namespace drawing
