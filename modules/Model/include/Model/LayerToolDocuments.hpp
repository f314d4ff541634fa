#pragma once

#include <Model/ToolType.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QJsonObject>

#include <optional>

namespace model {

// The crop tool's settings for one layer.
struct CropDocument {
    bool isConstrained;

    friend bool operator==(const CropDocument&, const CropDocument&) = default;
    void hash(platform::hashing::Hasher& hasher) const { hasher.combine(isConstrained); }

    // {"isConstrained": bool}; reading throws JsonDecodingException.
    [[nodiscard]] QJsonObject toJson() const;
    static CropDocument fromJson(const QJsonObject& json);
};

// The mask tool's settings for one layer: selected subtool, brush sizes, opacities and inset switches of
// painting and erasing, the opacities of the rectangle and ellipse subtools and the wand's sensitivity.
// Values are stored as given; their units and limits are the mask tool's.
struct MaskDocument {
    float ellipseOpacity;
    bool eraseInset;
    float eraseOpacity;
    float eraseSize;
    bool paintInset;
    float paintOpacity;
    float paintSize;
    float rectangleOpacity;
    MaskToolType selectedTool;
    float wandSensitivity;

    // Floats compare by IEEE rules: +0 equals -0, NaN equals nothing.
    friend bool operator==(const MaskDocument&, const MaskDocument&) = default;
    void hash(platform::hashing::Hasher& hasher) const;

    // Keys are the field names; "selectedTool" holds the tool's integer raw value. Every key is required.
    [[nodiscard]] QJsonObject toJson() const;
    static MaskDocument fromJson(const QJsonObject& json);
};

// The settings of the tools that work on one layer, kept with the layer.
struct ToolDocument {
    std::optional<CropDocument> cropDocument;
    std::optional<MaskDocument> maskDocument;

    friend bool operator==(const ToolDocument&, const ToolDocument&) = default;
    // Each field as a presence byte followed, when present, by the sub-document's own feed.
    void hash(platform::hashing::Hasher& hasher) const { hasher.combineAll(cropDocument, maskDocument); }

    // Absent sub-documents are left out; a missing key or null reads as absent, while a present sub-document that
    // fails to read fails the whole document.
    [[nodiscard]] QJsonObject toJson() const;
    static ToolDocument fromJson(const QJsonObject& json);
};

} // namespace model
