#include "CodableFontDescriptor.hpp"
#include "JsonCoding.hpp"
#include "JsonValueForms.hpp"

namespace codable {

namespace {

const QString idKey = QStringLiteral("id");
const QString alignmentKey = QStringLiteral("alignment");
const QString fillColorKey = QStringLiteral("fillColor");
const QString fontAtlasKey = QStringLiteral("fontAtlas");
const QString fontDescriptorKey = QStringLiteral("fontDescriptor");
const QString layoutRectKey = QStringLiteral("layoutRect");
const QString marginKey = QStringLiteral("margin");
const QString textKey = QStringLiteral("text");
const QString textColorKey = QStringLiteral("textColor");

} // namespace

template <> QJsonObject JsonCoding<model::TextElement>::write(const model::TextElement& element, const EncodingContext&)
{
    QJsonObject json {
        { idKey, value_forms::uuidJson(element.id()) },
        { alignmentKey, static_cast<qint64>(element.alignment) },
        { fontAtlasKey, element.fontAtlas.toJson() },
        { fontDescriptorKey, CodableFontDescriptor(element.fontDescriptor).toJson() },
        { layoutRectKey, value_forms::rectJson(element.layoutRect) },
        { marginKey, element.margin },
        { textKey, element.text },
        { textColorKey, value_forms::colorJson(element.textColor) },
    };
    if (element.fillColor) {
        json.insert(fillColorKey, value_forms::colorJson(*element.fillColor));
    }
    return json;
}

template <> model::TextElement JsonCoding<model::TextElement>::read(const JsonObjectReader& reader)
{
    const QUuid id = reader.value(idKey, value_forms::uuidFromJson);
    // Only the five alignments are alignments: a renderer has no meaning for any other raw value.
    const std::int64_t alignment = reader.integer(alignmentKey);
    if (alignment < static_cast<std::int64_t>(model::TextAlignment::left)
        || alignment > static_cast<std::int64_t>(model::TextAlignment::natural)) {
        auto guard = reader.context().enter(alignmentKey);
        reader.context().fail(CodableError::textAlignmentInvalid);
    }
    std::optional<QColor> fillColor = reader.optionalValue(fillColorKey, value_forms::colorFromJson);
    model::FontAtlas fontAtlas = reader.modelObject(fontAtlasKey, model::FontAtlas::fromJson);
    const QFont fontDescriptor = reader.object(fontDescriptorKey, CodableFontDescriptor::read).fontDescriptor();
    const QRectF layoutRect = reader.value(layoutRectKey, value_forms::rectFromJson);
    const double margin = reader.number(marginKey);
    QString text = reader.string(textKey);
    const QColor textColor = reader.value(textColorKey, value_forms::colorFromJson);
    return model::TextElement(id, static_cast<model::TextAlignment>(alignment), fillColor, std::move(fontAtlas),
        fontDescriptor, layoutRect, margin, std::move(text), textColor);
}

} // namespace codable
