#pragma once

#include <Model/ComposedElement.hpp>

#include <QColor>

#include <optional>

namespace worker {

// The chroma filter a layer starts from when it has none: on, pure green, threshold 0.4, smoothing 0.1.
[[nodiscard]] common::ChromaFilter defaultChromaFilter();

// Value edits of one field each; the copy shares every reference field (worker included) with the layer.
// The three chroma parameters change the layer's filter, or the default filter for a layer without one.
[[nodiscard]] model::ComposedElement settingChromaEnabled(const model::ComposedElement& layer, bool enabled);
[[nodiscard]] model::ComposedElement settingChromaColor(const model::ComposedElement& layer, const QColor& color);
[[nodiscard]] model::ComposedElement settingChromaThreshold(const model::ComposedElement& layer, float threshold);
[[nodiscard]] model::ComposedElement settingChromaFilter(
    const model::ComposedElement& layer, std::optional<common::ChromaFilter> filter);
// Uncropped insets (none or the whole (0, 0, 1, 1)) take the shared quad; the same insets again keep the layer's
// buffers; other insets get buffers of their own when first drawn.
[[nodiscard]] model::ComposedElement settingCropInsets(
    const model::ComposedElement& layer, std::optional<platform::geometry::EdgeInsets> insets);
[[nodiscard]] model::ComposedElement settingAudioLevel(const model::ComposedElement& layer, float audioLevel);
[[nodiscard]] model::ComposedElement settingElement(
    const model::ComposedElement& layer, model::ComposableElementWrapper element);
[[nodiscard]] model::ComposedElement settingPersonSegmentationEnabled(const model::ComposedElement& layer, bool enabled);
[[nodiscard]] model::ComposedElement settingMaskLoadable(
    const model::ComposedElement& layer, std::shared_ptr<model::MaskLoadable> maskLoadable);
[[nodiscard]] model::ComposedElement settingToolDocument(
    const model::ComposedElement& layer, std::optional<model::ToolDocument> toolDocument);
[[nodiscard]] model::ComposedElement settingWorker(
    const model::ComposedElement& layer, std::shared_ptr<model::Worker> worker);

} // namespace worker
