#include <Model/TextElement.hpp>

#include <Model/ColorEquality.hpp>
#include <Model/TextValues.hpp>

#include <platform/geometry/ValueHash.hpp>

namespace model {

TextElement::TextElement(QUuid id, TextAlignment alignment, std::optional<QColor> fillColor, FontAtlas fontAtlas,
    QFont fontDescriptor, QRectF layoutRect, double margin, QString text, QColor textColor)
    : alignment(alignment)
    , fillColor(std::move(fillColor))
    , fontAtlas(std::move(fontAtlas))
    , fontDescriptor(std::move(fontDescriptor))
    , layoutRect(layoutRect)
    , margin(margin)
    , text(std::move(text))
    , textColor(std::move(textColor))
    , id_(id)
    , persistentStoreId_(PersistentStoreId::make())
{
}

TextElement TextElement::duplicate(IdMap& idMap) const
{
    return TextElement(
        duplicatedId(idMap, id_), alignment, fillColor, fontAtlas, fontDescriptor, layoutRect, margin, text, textColor);
}

bool operator==(const TextElement& a, const TextElement& b)
{
    return a.id_ == b.id_ && a.alignment == b.alignment && colorsEqual(a.fillColor, b.fillColor)
        && a.fontDescriptor == b.fontDescriptor && platform::geometry::exactlyEqual(a.layoutRect, b.layoutRect)
        && a.margin == b.margin && textEqual(a.text, b.text) && colorsEqual(a.textColor, b.textColor);
}

void TextElement::hash(platform::hashing::Hasher& hasher) const
{
    hashUuid(hasher, id_);
    hasher.combine(static_cast<std::uint8_t>(alignment));
    hashColor(hasher, fillColor);
    // The font's description lists the attributes QFont equality compares (family, sizes, weight, style...).
    hashText(hasher, fontDescriptor.toString());
    platform::geometry::hashValue(hasher, layoutRect);
    hasher.combine(margin);
    hashText(hasher, text);
    hashColor(hasher, textColor);
}

} // namespace model
