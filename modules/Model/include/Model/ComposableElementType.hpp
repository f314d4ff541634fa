#pragma once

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

// The case name.
[[nodiscard]] QString rawValue(ComposableElementType value);
// Exact, case-sensitive match of a case name.
[[nodiscard]] std::optional<ComposableElementType> composableElementTypeFromRawValue(QStringView rawValue);
[[nodiscard]] std::int64_t index(ComposableElementType value);
[[nodiscard]] std::optional<ComposableElementType> composableElementTypeFromIndex(std::int64_t index);
// Feeds the raw value.
void hash(platform::hashing::Hasher& hasher, ComposableElementType value);

} // namespace model
