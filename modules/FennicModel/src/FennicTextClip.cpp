#include <FennicModel/FennicTextClip.hpp>

#include "DecodingSupport.hpp"

namespace fennic_model {

std::shared_ptr<const FennicTextClip> FennicTextClip::decode(platform::archive::KeyedDecoder& decoder)
{
    std::optional<QString> text = decoder.decodeString(u"text");
    std::optional<QString> fontName = decoder.decodeString(u"fontName");
    if (!text || !fontName) {
        return nullptr;
    }
    Fields fields;
    fields.text = std::move(*text);
    fields.fontName = std::move(*fontName);
    fields.fontSize = decoder.decodeFloat(u"fontSize");
    fields.textAlignment = decoder.decodeInt(u"textAlignment");
    std::optional<QColor> textColor = decoder.decodeColor(u"textColor");
    if (!textColor) {
        return nullptr;
    }
    fields.textColor = *textColor;
    const std::int64_t wrapMode = decoder.decodeInt(u"textWrapMode");
    if (wrapMode != 0 && wrapMode != 1) {
        return nullptr;
    }
    fields.textWrapMode = static_cast<FennicWrapMode>(wrapMode);
    fields.backgroundColor = detail::decodeOptionalColor(decoder, u"backgroundColor");
    fields.borderSize = decoder.decodeFloat(u"borderSize");
    std::optional<BaseFields> base = decodeBase(decoder);
    if (!base) {
        return nullptr;
    }
    return std::make_shared<FennicTextClip>(std::move(*base), std::move(fields));
}

} // namespace fennic_model
