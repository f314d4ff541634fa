#include "Drawing/ShapeToolPropertiesViewController.hpp"

#include "Drawing/SharedControlReducers.hpp"
#include "ShapeSampleView.hpp"

#include <QEvent>

#include <cmath>

namespace drawing {

namespace {

using Document = model::DrawingSequenceDocument;

constexpr int sliderInset = 6;
constexpr int bottomInset = 4;
constexpr int polygonSliderWidth = 198;
constexpr int sampleTrailingInset = 12;

ShapeParameter pointsParameter(std::int64_t Document::*field)
{
    return { QStringLiteral("Points:"), false, 3.0F, 60.0F,
        [field](const Document& document) { return static_cast<float>(document.*field); },
        [field](Document& document, float value) { document.*field = std::llround(value); } };
}

ShapeParameter percentParameter(const char* title, float Document::*field)
{
    return { QString::fromLatin1(title), true, 1.0F, 100.0F,
        [field](const Document& document) { return document.*field * 100.0F; },
        [field](Document& document, float value) { document.*field = value / 100.0F; } };
}

ShapeSampleView::Parameters polygonSample(const Document& document)
{
    return { document.polygonNumberOfPoints, document.polygonInnerRadiusPercent, 1.0F, 1.0F };
}

ShapeSampleView::Parameters flowerSample(const Document& document)
{
    return { document.flowerNumberOfPoints, document.flowerInnerRadiusPercent, document.flowerInnerCurvePercent,
        document.flowerOuterCurvePercent };
}

// A square of the given side centred vertically, its left edge at `left`.
QRect sampleFrame(int left, int side, int contentHeight)
{
    return QRect(left, (contentHeight - side) / 2, side, side);
}

} // namespace

ShapeToolPropertiesViewController::ShapeToolPropertiesViewController(
    const QSize& viewSize, bool isFlower, std::vector<ShapeParameter> parameters)
    : DrawingToolPropertiesViewController(viewSize)
    , isFlower_(isFlower)
    , parameters_(std::move(parameters))
{
    for (const auto& parameter : parameters_) {
        auto slider = std::make_unique<common::LabeledSlider>(
            parameter.title, parameter.isPercent, parameter.minimumValue, parameter.maximumValue, 1.0F);
        sliders_.push_back(slider.get());
        const auto write = parameter.write;
        stateObservables_.push_back(labeledSliderReducers(
            DrawingAction::toolParameterModified,
            [write](const Document& document, float value) {
                auto next = document;
                write(next, value);
                return next;
            },
            *slider));
        unplacedViews_.push_back(std::move(slider));
    }
    auto sample = std::make_unique<ShapeSampleView>(
        isFlower, isFlower ? ShapeSampleView::Parameters { 8, 0.25F, 1.0F, 1.0F } : ShapeSampleView::Parameters {});
    sampleView_ = sample.get();
    unplacedViews_.push_back(std::move(sample));
}

ShapeToolPropertiesViewController::~ShapeToolPropertiesViewController() = default;

bool ShapeToolPropertiesViewController::refreshes(const DrawingState& state) const
{
    const auto action = state.action.value();
    return action == DrawingAction::initState || action == DrawingAction::undo
        || action == DrawingAction::toolParameterModified;
}

void ShapeToolPropertiesViewController::refresh(const DrawingModel& model)
{
    for (std::size_t index = 0; index < parameters_.size(); ++index) {
        sliders_[index]->setValue(parameters_[index].sliderValue(model.document));
    }
    // The sample draws the document's values as they are, also those the sliders clamp.
    sampleView_->setParameters(isFlower_ ? flowerSample(model.document) : polygonSample(model.document));
}

void ShapeToolPropertiesViewController::viewDidLoad()
{
    DrawingToolPropertiesViewController::viewDidLoad();
    for (auto& view : unplacedViews_) {
        view.release()->setParent(contentView());
    }
    unplacedViews_.clear();
    // The sample lies under the sliders.
    sampleView_->lower();
    contentView()->installEventFilter(this);
    layOut(preferredContentSize());
}

bool ShapeToolPropertiesViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (isViewLoaded() && watched == contentView() && event->type() == QEvent::Resize) {
        layOut(contentView()->size());
    }
    return DrawingToolPropertiesViewController::eventFilter(watched, event);
}

PolygonToolPropertiesViewController::PolygonToolPropertiesViewController()
    : ShapeToolPropertiesViewController(panelSize, false,
        { pointsParameter(&Document::polygonNumberOfPoints),
            percentParameter("Inner Radius:", &Document::polygonInnerRadiusPercent) })
{
}

void PolygonToolPropertiesViewController::layOut(const QSize& content)
{
    const auto& sliders = labeledSliders();
    sliders[0]->setGeometry(0, sliderInset, polygonSliderWidth, sliderHeight);
    sliders[1]->setGeometry(0, content.height() - bottomInset - sliderHeight, polygonSliderWidth, sliderHeight);
    const int side = content.width() - sampleTrailingInset - polygonSliderWidth;
    mutableSampleView().setGeometry(sampleFrame(polygonSliderWidth, side, content.height()));
}

FlowerToolPropertiesViewController::FlowerToolPropertiesViewController()
    : ShapeToolPropertiesViewController(panelSize, true,
        { pointsParameter(&Document::flowerNumberOfPoints),
            percentParameter("Inner Radius:", &Document::flowerInnerRadiusPercent),
            percentParameter("Inner Curve:", &Document::flowerInnerCurvePercent),
            percentParameter("Outer Curve:", &Document::flowerOuterCurvePercent) })
{
}

void FlowerToolPropertiesViewController::viewWillAppear(bool animated)
{
    ShapeToolPropertiesViewController::viewWillAppear(animated);
    applyArrangement(traitCollection());
}

void FlowerToolPropertiesViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    ShapeToolPropertiesViewController::traitCollectionDidChange(previous);
    if (isViewLoaded() && view()->parentWidget() != nullptr) {
        applyArrangement(traitCollection());
    }
}

void FlowerToolPropertiesViewController::applyArrangement(const platform::ui::TraitCollection& traits)
{
    isCompact_ = traits.isCompactRegular();
    for (auto* slider : labeledSliders()) {
        slider->setStepButtonsVisible(isCompact_);
    }
    setPreferredContentSize(isCompact_ ? compactSize : regularSize);
    if (isViewLoaded()) {
        layOut(contentView()->size());
    }
}

void FlowerToolPropertiesViewController::layOut(const QSize& content)
{
    const auto& sliders = labeledSliders();
    const int width = isCompact_ ? compactSliderWidth : regularSliderWidth;
    const int bottom = content.height() - bottomInset - sliderHeight;
    sliders[0]->setGeometry(0, sliderInset, width, sliderHeight);
    sliders[1]->setGeometry(0, bottom, width, sliderHeight);
    sliders[2]->setGeometry(content.width() - width, sliderInset, width, sliderHeight);
    sliders[3]->setGeometry(content.width() - width, bottom, width, sliderHeight);
    // Between the two columns, reaching 4 points under each.
    const int side = content.width() - 2 * width + 8;
    mutableSampleView().setGeometry(sampleFrame(width - 4, side, content.height()));
}

} // namespace drawing
