#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/ElementDictionary.hpp>

#include "IdRecording.hpp"
#include "ValueForms.hpp"

#include <CoreDataModel/FontDescriptorCoding.hpp>
#include <FontAtlas/FontAtlasCoding.hpp>

namespace dictionary_representable {

namespace archive = platform::archive;

namespace {

const QString alignmentKey = QStringLiteral("alignment");
const QString fillColorKey = QStringLiteral("fillColor");
const QString fontAtlasKey = QStringLiteral("fontAtlas");
const QString fontDescriptorKey = QStringLiteral("fontDescriptor");
const QString layoutRectKey = QStringLiteral("layoutRect");
const QString marginKey = QStringLiteral("margin");
const QString textKey = QStringLiteral("text");
const QString textColorKey = QStringLiteral("textColor");
const QString typeKey = QStringLiteral("type");
const QString uuidKey = QStringLiteral("uuid");

const QString textElementType = QStringLiteral("textElement");

// Only the five alignments: any other number, even one that fits the stored 8 bits, names no way to lay out.
std::optional<model::TextAlignment> alignment(const Dictionary& dictionary)
{
    const std::optional<std::int64_t> raw = forms::integer(dictionary, alignmentKey);
    if (!raw || *raw < static_cast<std::int64_t>(model::TextAlignment::left)
        || *raw > static_cast<std::int64_t>(model::TextAlignment::natural)) {
        return std::nullopt;
    }
    return static_cast<model::TextAlignment>(*raw);
}

std::optional<model::FontAtlas> fontAtlas(const Dictionary& dictionary)
{
    const archive::ArchiveObject* object = forms::object(dictionary, fontAtlasKey);
    return object ? font_atlas::FontAtlasCoding::fontAtlas(*object) : std::nullopt;
}

std::optional<QFont> fontDescriptor(const Dictionary& dictionary)
{
    const archive::ArchiveObject* object = forms::object(dictionary, fontDescriptorKey);
    const auto coding = object ? object->asCodable<core_data_model::FontDescriptorCoding>() : nullptr;
    return coding ? std::optional(coding->font()) : std::nullopt;
}

} // namespace

Dictionary dictionary(const model::TextElement& element)
{
    forms::Builder builder;
    builder.integer(alignmentKey, static_cast<std::int64_t>(element.alignment))
        .object(fontAtlasKey,
            archive::ArchiveObject::codable(std::make_shared<font_atlas::FontAtlasCoding>(element.fontAtlas)))
        .object(fontDescriptorKey,
            archive::ArchiveObject::codable(
                std::make_shared<core_data_model::FontDescriptorCoding>(element.fontDescriptor)))
        .rect(layoutRectKey, element.layoutRect)
        .float64(marginKey, element.margin)
        .string(textKey, element.text)
        .color(textColorKey, element.textColor)
        .uuid(uuidKey, element.id())
        .string(typeKey, textElementType);
    if (element.fillColor) {
        builder.color(fillColorKey, *element.fillColor);
    }
    return builder.build();
}

model::TextElement textElementFromDictionary(const Dictionary& dictionary, IdMap& idMap)
{
    using E = TextElementDictionaryError;
    using X = TextElementDictionaryException;
    requireType<X>(dictionary, textElementType, E::incorrectType);
    const model::TextAlignment textAlignment = requireValue<X>(alignment(dictionary), E::nilAlignment);
    model::FontAtlas atlas = requireValue<X>(fontAtlas(dictionary), E::nilFontAtlas);
    QFont font = requireValue<X>(fontDescriptor(dictionary), E::nilFontDescriptor);
    const QRectF layoutRect = requireValue<X>(forms::rect(dictionary, layoutRectKey), E::nilLayoutRect);
    const double margin = requireValue<X>(forms::float64(dictionary, marginKey), E::nilMargin);
    QString text = requireValue<X>(forms::string(dictionary, textKey), E::nilText);
    const QColor textColor = requireValue<X>(forms::color(dictionary, textColorKey), E::nilTextColor);
    const QUuid old = requireValue<X>(forms::uuid(dictionary, uuidKey), E::nilUUID);
    const QUuid fresh = freshIdentifier(idMap, old);
    return model::TextElement(fresh, textAlignment, forms::color(dictionary, fillColorKey), std::move(atlas),
        std::move(font), layoutRect, margin, std::move(text), textColor);
}

} // namespace dictionary_representable
