#include <Text/TextRenderable.hpp>

#include <Model/ColorEquality.hpp>
#include <Model/TextValues.hpp>

namespace text {

TextRenderable::TextRenderable(QString text, model::FontAtlas fontAtlas, QFont fontDescriptor,
    std::optional<QColor> fillColor, QColor textColor, model::TextAlignment alignment)
    : text_(std::move(text))
    , fontAtlas_(std::move(fontAtlas))
    , fontDescriptor_(std::move(fontDescriptor))
    , fillColor_(std::move(fillColor))
    , textColor_(std::move(textColor))
    , alignment_(alignment)
{
}

bool operator==(const TextRenderable& a, const TextRenderable& b)
{
    return a.text_ == b.text_ && a.fontAtlas_ == b.fontAtlas_ && a.fontDescriptor_ == b.fontDescriptor_
        && model::colorsEqual(a.fillColor_, b.fillColor_) && model::colorsEqual(a.textColor_, b.textColor_)
        && a.alignment_ == b.alignment_;
}

void TextRenderable::hash(platform::hashing::Hasher& hasher) const
{
    model::hashText(hasher, text_);
    hasher.combine(fontAtlas_);
    // The description lists what QFont equality compares.
    model::hashText(hasher, fontDescriptor_.toString());
    model::hashColor(hasher, fillColor_);
    model::hashColor(hasher, textColor_);
    hasher.combine(static_cast<std::uint8_t>(alignment_));
}

} // namespace text
