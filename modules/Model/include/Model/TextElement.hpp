#pragma once

#include <Model/ComposableElementType.hpp>
#include <Model/ElementKinds.hpp>
#include <Model/FontAtlas.hpp>
#include <Model/PersistentStoreId.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>

namespace model {

// Paragraph alignment of a text, with the values of the stored 8-bit form.
enum class TextAlignment : std::uint8_t { left = 0, right = 1, center = 2, justified = 3, natural = 4 };

// A text laid out in a rectangle and drawn from a glyph atlas.
class TextElement {
public:
    TextElement(QUuid id, TextAlignment alignment, std::optional<QColor> fillColor, FontAtlas fontAtlas,
        QFont fontDescriptor, QRectF layoutRect, double margin, QString text, QColor textColor);

    [[nodiscard]] const QUuid& id() const { return id_; }
    [[nodiscard]] const std::shared_ptr<PersistentStoreId>& persistentStoreId() const { return persistentStoreId_; }

    TextAlignment alignment;
    // Absent means no fill.
    std::optional<QColor> fillColor;
    // Built for the text by the atlas builder; only carried here, never compared.
    FontAtlas fontAtlas;
    QFont fontDescriptor;
    QRectF layoutRect;
    // Space kept around layoutRect.
    double margin;
    QString text;
    QColor textColor;

    // The largest size of fontDescriptor (points or pixels), bounded like the atlas's: the text is laid out at
    // it, and the font engine crashes on sizes from 65536 on. Readers refuse larger ones as damaged data.
    static constexpr double largestFontSize = FontAtlas::largestFontSize;

    [[nodiscard]] static constexpr ComposableElementType elementType() { return ComposableElementType::textElement; }

    // A copy under a fresh id (recorded old -> new) with a new, empty store identifier.
    [[nodiscard]] TextElement duplicate(IdMap& idMap) const;

    // Every field but fontAtlas; texts by canonical equivalence, colours by the colour object's equality.
    friend bool operator==(const TextElement& a, const TextElement& b);
    void hash(platform::hashing::Hasher& hasher) const;

private:
    QUuid id_;
    std::shared_ptr<PersistentStoreId> persistentStoreId_;
};

} // namespace model
