#pragma once

#include <Model/EnumCoding.hpp>
#include <platform/hashing/Hasher.hpp>

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace model {

// The kind of element a layer shows. The order (video before text and PDF) is that of settings keyed by kind and
// of every elementType answer; it is not the order of the element wrapper's cases.
enum class ComposableElementType {
    cameraElement,
    composition,
    drawingSequence,
    imageElement,
    videoElement,
    textElement,
    pdfElement,
};
inline constexpr std::array allComposableElementTypes { ComposableElementType::cameraElement,
    ComposableElementType::composition, ComposableElementType::drawingSequence, ComposableElementType::imageElement,
    ComposableElementType::videoElement, ComposableElementType::textElement, ComposableElementType::pdfElement };

// The raw value is the case name, matched exactly (case-sensitive).
PLUMO_DECLARE_TEXT_RAW_VALUE(ComposableElementType, composableElementType);
PLUMO_DECLARE_POSITION(ComposableElementType, composableElementType);
// Feeds the raw value.
void hash(platform::hashing::Hasher& hasher, ComposableElementType value);

} // namespace model
