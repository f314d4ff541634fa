#pragma once

#include <Model/LayerToolDocuments.hpp>

#include <optional>

namespace worker {

// What a layer's tools start from: an unconstrained crop, and the mask tool on the wand with full opacities,
// brushes of 40 and sensitivity 0.2. The editor gives a layer without tool settings the default tool document.
[[nodiscard]] const model::CropDocument& defaultCropDocument();
[[nodiscard]] const model::MaskDocument& defaultMaskDocument();
[[nodiscard]] const model::ToolDocument& defaultToolDocument();

// Copies with the one named field replaced; every other field kept.
[[nodiscard]] model::CropDocument settingIsConstrained(const model::CropDocument& document, bool isConstrained);

[[nodiscard]] model::MaskDocument settingEllipseOpacity(const model::MaskDocument& document, float opacity);
[[nodiscard]] model::MaskDocument settingEraseInset(const model::MaskDocument& document, bool inset);
[[nodiscard]] model::MaskDocument settingEraseOpacity(const model::MaskDocument& document, float opacity);
[[nodiscard]] model::MaskDocument settingEraseSize(const model::MaskDocument& document, float size);
[[nodiscard]] model::MaskDocument settingPaintInset(const model::MaskDocument& document, bool inset);
[[nodiscard]] model::MaskDocument settingPaintOpacity(const model::MaskDocument& document, float opacity);
[[nodiscard]] model::MaskDocument settingPaintSize(const model::MaskDocument& document, float size);
[[nodiscard]] model::MaskDocument settingRectangleOpacity(const model::MaskDocument& document, float opacity);
[[nodiscard]] model::MaskDocument settingSelectedTool(const model::MaskDocument& document, model::MaskToolType tool);
[[nodiscard]] model::MaskDocument settingWandSensitivity(const model::MaskDocument& document, float sensitivity);

[[nodiscard]] model::ToolDocument settingCropDocument(
    const model::ToolDocument& document, std::optional<model::CropDocument> cropDocument);
[[nodiscard]] model::ToolDocument settingMaskDocument(
    const model::ToolDocument& document, std::optional<model::MaskDocument> maskDocument);

} // namespace worker
