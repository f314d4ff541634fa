#include "Drawing/SharedControlReducers.hpp"

#include "Drawing/DrawingTool.hpp"
#include "Drawing/NodeEditing.hpp"

#include <Common/SliderBinding.hpp>

#include <QPointer>

#include <algorithm>

namespace drawing {

namespace {

using color_view::ColorChooserEvent;
using platform::reactive::Observable;

bool holdsColorPickerScratch(const DrawingModel& model)
{
    return model.scratchState.type() == typeid(ColorPickerScratchState);
}

DrawingReducer colorChooserReducer(const ColorChooserEvent& event)
{
    switch (event.kind()) {
    case ColorChooserEvent::Kind::changed:
    case ColorChooserEvent::Kind::selected:
        return [color = *event.color()](const DrawingModel& model) -> std::optional<DrawingState> {
            auto document = model.document;
            document.fillColor = color;
            const auto tool = document.selectedTool;
            if (tool == model::DrawingToolType::transform || tool == model::DrawingToolType::modify) {
                document = applyingFillColorToSelectedElements(document);
            }
            return DrawingState { DrawingModel { std::move(document), model.scratchState, std::nullopt },
                DrawingAction::fillColorModified };
        };
    case ColorChooserEvent::Kind::began:
        return [](const DrawingModel& model) -> std::optional<DrawingState> {
            std::any scratch = model.hasScratch() ? model.scratchState : std::any(ColorPickerScratchState {});
            return DrawingState { DrawingModel { model.document, std::move(scratch), std::nullopt },
                DrawingAction::fillColorModified };
        };
    case ColorChooserEvent::Kind::ended:
        return [](const DrawingModel& model) -> std::optional<DrawingState> {
            std::any scratch = holdsColorPickerScratch(model) ? std::any() : model.scratchState;
            return DrawingState { DrawingModel { model.document, std::move(scratch), std::nullopt },
                DrawingAction::fillColorModified };
        };
    }
    return noChangeReducer();
}

// A step button's reducer: the value comes from the row when the reducer runs.
DrawingReducer stepReducer(DrawingAction action, SliderUpdate update, QPointer<const common::LabeledSlider> row,
    std::function<float(const platform::ui::Slider&)> steppedValue)
{
    return [action, update = std::move(update), row, steppedValue = std::move(steppedValue)](
               const DrawingModel& model) -> std::optional<DrawingState> {
        if (row.isNull()) {
            return std::nullopt;
        }
        const float value = steppedValue(*row->slider());
        return DrawingState { DrawingModel { update(model.document, value), std::any(), model.toolState }, action };
    };
}

} // namespace

Observable<DrawingReducer> colorChooserEventReducers(const ColorChooserEvent& event)
{
    return Observable<DrawingReducer>::just(colorChooserReducer(event));
}

Observable<DrawingReducer> labeledSliderReducers(
    DrawingAction action, SliderUpdate update, const common::LabeledSlider& slider)
{
    const DrawingReducer begin = [action](const DrawingModel& model) -> std::optional<DrawingState> {
        return DrawingState { DrawingModel { model.document, std::any(SliderDragScratchState {}), model.toolState },
            action };
    };
    std::function<DrawingReducer(float)> change = [action, update](float value) -> DrawingReducer {
        return [action, update, value](const DrawingModel& model) -> std::optional<DrawingState> {
            return DrawingState { DrawingModel { update(model.document, value), model.scratchState, model.toolState },
                action };
        };
    };
    const DrawingReducer end = [action](const DrawingModel& model) -> std::optional<DrawingState> {
        return DrawingState { DrawingModel { model.document, std::any(), model.toolState }, action };
    };
    auto drag
        = common::bindSlider<std::optional<DrawingState>, DrawingModel>(slider.slider(), begin, std::move(change), end);

    const QPointer<const common::LabeledSlider> row(&slider);
    const DrawingReducer minus = stepReducer(action, update, row, [](const platform::ui::Slider& control) {
        return std::max(control.currentValue() - 1.0F, control.minimumValue());
    });
    const DrawingReducer plus = stepReducer(action, update, row, [](const platform::ui::Slider& control) {
        return std::min(control.currentValue() + 1.0F, control.maximumValue());
    });
    auto minusTaps = slider.decrementButton()->clicks().map([minus](auto) { return minus; });
    auto plusTaps = slider.incrementButton()->clicks().map([plus](auto) { return plus; });
    return Observable<DrawingReducer>::merge({ std::move(drag), std::move(minusTaps), std::move(plusTaps) });
}

} // namespace drawing
