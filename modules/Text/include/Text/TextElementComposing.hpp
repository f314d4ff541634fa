#pragma once

#include <Model/TextElement.hpp>

#include <platform/async/Promise.hpp>

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace metal_globals {
class ImageCacheManager;
}

namespace text {

// What the text editor holds when the user is done.
struct TextEditorContent {
    // The text view's font; its point size is the text's size in layout units.
    QFont font;
    QString text;
    model::TextAlignment alignment = model::TextAlignment::left;
    // None: no fill.
    std::optional<QColor> fillColor;
    QColor textColor;
};

// The text element of the content under a fresh id, or none for an empty text (blanks are text) or when no
// glyph atlas can be built. A new text (no previous element) keeps a margin of a quarter of its size and takes
// the size it fills no wider than `maximumLayoutWidth`; a rewritten one keeps the previous width and margin and
// takes the height its lines need at that width. The layout rectangle is centred on the origin.
[[nodiscard]] std::optional<model::TextElement> composeTextElement(
    const TextEditorContent& content, const model::TextElement* previous, double maximumLayoutWidth);

// Puts the element's atlas texture into the image cache under the name its worker looks for, unless it is there.
// Rejected when the texture cannot be made or stored. Null cache: the application's.
[[nodiscard]] platform::async::Promise<void> cacheAtlasTexture(
    const model::TextElement& element, metal_globals::ImageCacheManager* imageCache = nullptr);

} // namespace text
