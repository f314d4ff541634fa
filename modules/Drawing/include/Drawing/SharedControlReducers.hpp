#pragma once

#include "Drawing/DrawingStore.hpp"

#include <ColorView/ColorChooserEvent.hpp>

#include <Common/LabeledSlider.hpp>

#include <platform/reactive/Observable.hpp>

#include <functional>

// Reducers made from the events of the shared controls: the colour chooser and the labelled slider.
// Main thread only.
namespace drawing {

// Marks, as the scratch state, a drag on a panel's slider, so that the store records only its end for undo.
struct SliderDragScratchState { };

// One reducer for the event, then completion. Each clears the tool state and is published as `fillColorModified`;
// a colour becomes the fill colour and, with the transform or modify tool, the selected elements' colour.
[[nodiscard]] platform::reactive::Observable<DrawingReducer> colorChooserEventReducers(
    const color_view::ColorChooserEvent& event);

// The document with a slider value written in.
using SliderUpdate = std::function<model::DrawingSequenceDocument(const model::DrawingSequenceDocument&, float)>;

// The reducers of a slider row, all published as `action` and keeping the tool state: a drag marks the scratch
// state from its touch down to its end and writes each new value; the minus and plus buttons write the value
// one below or above the slider's (within its range, read when the reducer runs) without moving the slider.
// The button reducers give nothing once the row is gone.
[[nodiscard]] platform::reactive::Observable<DrawingReducer> labeledSliderReducers(
    DrawingAction action, SliderUpdate update, const common::LabeledSlider& slider);

} // namespace drawing
