#pragma once

#include "Drawing/DrawingToolPropertiesViewController.hpp"

#include <Common/LabeledSlider.hpp>

#include <QPointer>

#include <functional>

namespace drawing {

class ShapeSampleView;

// One setting of a shape tool on its slider: the document's value in slider units and back.
struct ShapeParameter {
    QString title;
    bool isPercent;
    float minimumValue;
    float maximumValue;
    std::function<float(const model::DrawingSequenceDocument&)> sliderValue;
    std::function<void(model::DrawingSequenceDocument&, float)> write;
};

// What the polygon and flower panels share: one slider per setting, each publishing `toolParameterModified`,
// and the sample of the shape, both refreshed from the document.
class ShapeToolPropertiesViewController : public DrawingToolPropertiesViewController {
    Q_OBJECT

public:
    static constexpr int sliderHeight = 54;

    ~ShapeToolPropertiesViewController() override;

    [[nodiscard]] std::vector<platform::reactive::Observable<DrawingReducer>> stateObservables() const override
    {
        return stateObservables_;
    }

    // In the order of the parameters.
    [[nodiscard]] const std::vector<common::LabeledSlider*>& labeledSliders() const { return sliders_; }
    [[nodiscard]] const ShapeSampleView& sampleView() const { return *sampleView_; }

protected:
    ShapeToolPropertiesViewController(const QSize& viewSize, bool isFlower, std::vector<ShapeParameter> parameters);

    void viewDidLoad() override;
    [[nodiscard]] bool refreshes(const DrawingState& state) const override;
    void refresh(const DrawingModel& model) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Places the sliders and the sample in the content view of that size.
    virtual void layOut(const QSize& content) = 0;
    ShapeSampleView& mutableSampleView() { return *sampleView_; }

private:
    bool isFlower_;
    std::vector<ShapeParameter> parameters_;
    std::vector<common::LabeledSlider*> sliders_;
    // Owned here until the panel's view takes them.
    std::vector<std::unique_ptr<QWidget>> unplacedViews_;
    ShapeSampleView* sampleView_;
    std::vector<platform::reactive::Observable<DrawingReducer>> stateObservables_;
};

// The polygon tool's panel: points and inner radius.
class PolygonToolPropertiesViewController final : public ShapeToolPropertiesViewController {
    Q_OBJECT

public:
    static constexpr QSize panelSize { 300, 120 };

    PolygonToolPropertiesViewController();

    [[nodiscard]] std::optional<model::DrawingToolType> toolType() const override
    {
        return model::DrawingToolType::polygon;
    }

protected:
    void layOut(const QSize& content) override;
};

// The flower tool's panel: points, inner radius and the curves of the inner and outer arcs. Narrower sliders on a
// screen of compact width and regular height.
class FlowerToolPropertiesViewController final : public ShapeToolPropertiesViewController {
    Q_OBJECT

public:
    static constexpr QSize panelSize { 484, 120 };
    static constexpr QSize regularSize { 484, 144 };
    static constexpr QSize compactSize { 308, 144 };
    static constexpr int regularSliderWidth = 198;
    static constexpr int compactSliderWidth = 138;

    FlowerToolPropertiesViewController();

    [[nodiscard]] std::optional<model::DrawingToolType> toolType() const override
    {
        return model::DrawingToolType::flower;
    }

protected:
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    void layOut(const QSize& content) override;

private:
    void applyArrangement(const platform::ui::TraitCollection& traits);

    bool isCompact_ = false;
};

} // namespace drawing
