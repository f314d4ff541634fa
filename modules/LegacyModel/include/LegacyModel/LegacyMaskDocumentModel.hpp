#pragma once

#include <LegacyModel/LegacyRecord.hpp>

#include <cstdint>

namespace legacy_model {

// The settings of the mask tools a source's mask was painted with; only store records carry them.
class LegacyMaskDocumentModel {
public:
    static LegacyMaskDocumentModel fromRecord(const LegacyRecord& record);

    [[nodiscard]] float ellipseOpacity() const { return ellipseOpacity_; }
    [[nodiscard]] float eraseOpacity() const { return eraseOpacity_; }
    [[nodiscard]] float eraseSize() const { return eraseSize_; }
    [[nodiscard]] bool eraseZoomed() const { return eraseZoomed_; }
    [[nodiscard]] float paintOpacity() const { return paintOpacity_; }
    [[nodiscard]] float paintSize() const { return paintSize_; }
    [[nodiscard]] bool paintZoomed() const { return paintZoomed_; }
    [[nodiscard]] float rectangleOpacity() const { return rectangleOpacity_; }
    [[nodiscard]] std::int64_t selectedTool() const { return selectedTool_; }
    [[nodiscard]] float wandSensitivity() const { return wandSensitivity_; }

private:
    LegacyMaskDocumentModel() = default;

    float ellipseOpacity_ = 1;
    float eraseOpacity_ = 1;
    float eraseSize_ = 40;
    bool eraseZoomed_ = true;
    float paintOpacity_ = 1;
    float paintSize_ = 40;
    bool paintZoomed_ = true;
    float rectangleOpacity_ = 1;
    std::int64_t selectedTool_ = 0;
    float wandSensitivity_ = 0.2F;
};

} // namespace legacy_model
