#include <CoreDataModel/FontDescriptorCoding.hpp>

#include <Model/TextElement.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <cmath>
#include <mutex>
#include <optional>
#include <string>

namespace core_data_model {

namespace archive = platform::archive;

namespace {

const QString attributesKey = QStringLiteral("UIFontDescriptorAttributes");
const QString familyKey = QStringLiteral("NSFontFamilyAttribute");
const QString nameKey = QStringLiteral("NSFontNameAttribute");
const QString faceKey = QStringLiteral("NSFontFaceAttribute");
const QString sizeKey = QStringLiteral("NSFontSizeAttribute");
const QString traitsKey = QStringLiteral("NSCTFontTraitsAttribute");
const QString symbolicTraitKey = QStringLiteral("NSCTFontSymbolicTrait");
const QString descriptionKey = QStringLiteral("com_plumo_fontDescription");

// Symbolic trait bits of the font-descriptor format.
constexpr std::int64_t italicTrait = 1 << 0;
constexpr std::int64_t boldTrait = 1 << 1;

archive::ArchiveObject key(const QString& text)
{
    return archive::ArchiveObject::string(text);
}

const QString* stringEntry(const archive::ObjectDictionary& dictionary, const QString& name)
{
    const archive::ArchiveObject* entry = dictionary.find(name);
    return entry != nullptr ? entry->asString() : nullptr;
}

const archive::Number* numberEntry(const archive::ObjectDictionary& dictionary, const QString& name)
{
    const archive::ArchiveObject* entry = dictionary.find(name);
    return entry != nullptr ? entry->get<archive::Number>() : nullptr;
}

// The description separates its fields with commas, which a family or face name may hold as well; its
// fields are read with those names taken out, and the names come from their own entries. A description
// that does not begin and end with them belongs to another font and is not used.
std::optional<QFont> fontFromDescription(QString description, const QString* family, const QString* face)
{
    const QString placeholder = QStringLiteral("_");
    if (family != nullptr) {
        if (!description.startsWith(*family + u',')) {
            return std::nullopt;
        }
        description.replace(0, family->size(), placeholder);
    }
    const bool hasFace = face != nullptr && !face->isEmpty();
    if (hasFace) {
        if (!description.endsWith(u',' + *face)) {
            return std::nullopt;
        }
        description.chop(face->size());
        description += placeholder;
    }
    QFont font;
    if (!font.fromString(description)) {
        return std::nullopt;
    }
    if (family != nullptr) {
        font.setFamily(*family);
    }
    if (hasFace) {
        font.setStyleName(*face);
    }
    return font;
}

// The font as read, refused as damaged when its size (from the size entry or the description) is beyond what a
// text may be set at.
std::shared_ptr<const FontDescriptorCoding> boundedCoding(const QFont& font)
{
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    if (size > model::TextElement::largestFontSize) {
        throw archive::ArchiveException(
            archive::ArchiveError::invalidObject, "damaged font descriptor: size " + std::to_string(size));
    }
    return std::make_shared<FontDescriptorCoding>(font);
}

} // namespace

FontDescriptorCoding::FontDescriptorCoding(QFont font)
    : font_(std::move(font))
{
}

void FontDescriptorCoding::encode(archive::KeyedEncoder& encoder) const
{
    std::int64_t traits = 0;
    if (font_.italic()) {
        traits |= italicTrait;
    }
    if (font_.bold()) {
        traits |= boldTrait;
    }
    archive::ObjectDictionary attributes;
    attributes.entries.emplace_back(key(familyKey), archive::ArchiveObject::string(font_.family()));
    if (!font_.styleName().isEmpty()) {
        attributes.entries.emplace_back(key(faceKey), archive::ArchiveObject::string(font_.styleName()));
    }
    if (font_.pointSizeF() > 0) {
        attributes.entries.emplace_back(key(sizeKey), archive::ArchiveObject::real(font_.pointSizeF()));
    }
    archive::ObjectDictionary traitDictionary;
    traitDictionary.entries.emplace_back(key(symbolicTraitKey), archive::ArchiveObject::integer(traits));
    attributes.entries.emplace_back(key(traitsKey), archive::ArchiveObject::dictionary(std::move(traitDictionary)));
    attributes.entries.emplace_back(key(descriptionKey), archive::ArchiveObject::string(font_.toString()));
    encoder.encodeObject(attributesKey, archive::ArchiveObject::dictionary(std::move(attributes)));
}

std::shared_ptr<const FontDescriptorCoding> FontDescriptorCoding::decode(archive::KeyedDecoder& decoder)
{
    namespace n = archive::class_names;
    const archive::ArchiveObject object
        = decoder.decodeObject(attributesKey, { n::dictionary, n::string, n::number, n::array });
    const archive::ObjectDictionary* attributes = object.asDictionary();
    if (attributes == nullptr) {
        return nullptr;
    }
    const archive::Number* size = numberEntry(*attributes, sizeKey);
    const bool hasSize = size != nullptr && std::isfinite(size->toDouble()) && size->toDouble() > 0;
    const QString* family = stringEntry(*attributes, familyKey);
    const QString* face = stringEntry(*attributes, faceKey);
    if (const QString* description = stringEntry(*attributes, descriptionKey)) {
        if (auto described = fontFromDescription(*description, family, face)) {
            // The description keeps six significant digits of the size; the size entry keeps all of them.
            if (hasSize && described->pointSizeF() > 0) {
                described->setPointSizeF(size->toDouble());
            }
            return boundedCoding(*described);
        }
    }
    if (family == nullptr) {
        family = stringEntry(*attributes, nameKey);
    }
    if (family == nullptr || family->isEmpty()) {
        return nullptr;
    }
    QFont font;
    font.setFamily(*family);
    if (face != nullptr) {
        font.setStyleName(*face);
    }
    if (hasSize) {
        font.setPointSizeF(size->toDouble());
    }
    if (const archive::ArchiveObject* traits = attributes->find(traitsKey)) {
        if (const archive::ObjectDictionary* traitDictionary = traits->asDictionary()) {
            if (const archive::Number* symbolic = numberEntry(*traitDictionary, symbolicTraitKey)) {
                font.setItalic((symbolic->toInt() & italicTrait) != 0);
                font.setBold((symbolic->toInt() & boldTrait) != 0);
            }
        }
    }
    return boundedCoding(font);
}

void FontDescriptorCoding::registerArchiveClass()
{
    static std::once_flag once;
    std::call_once(once, [] { archive::ClassRegistry::shared().registerClass<FontDescriptorCoding>(); });
}

} // namespace core_data_model
