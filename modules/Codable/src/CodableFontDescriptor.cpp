#include "CodableFontDescriptor.hpp"

#include "JsonObjectReader.hpp"

#include <Model/TextElement.hpp>

namespace codable {

namespace {

const QString nameKey = QStringLiteral("name");
const QString sizeKey = QStringLiteral("size");

} // namespace

CodableFontDescriptor::CodableFontDescriptor(const QFont& fontDescriptor)
{
    // Only what the font sets itself counts; a default font carries neither.
    const auto resolved = fontDescriptor.resolveMask();
    if ((resolved & (QFont::FamilyResolved | QFont::FamiliesResolved)) != 0 && !fontDescriptor.family().isEmpty()) {
        name = fontDescriptor.family();
    }
    if ((resolved & QFont::SizeResolved) != 0 && fontDescriptor.pointSizeF() > 0) {
        size = fontDescriptor.pointSizeF();
    }
}

CodableFontDescriptor::CodableFontDescriptor(std::optional<QString> name, std::optional<double> size)
    : name(std::move(name))
    , size(size)
{
}

QFont CodableFontDescriptor::fontDescriptor() const
{
    QFont font;
    if (name) {
        font.setFamily(*name);
    }
    // A point size must be positive; another one leaves the size unset.
    if (size && *size > 0) {
        font.setPointSizeF(*size);
    }
    return font;
}

QJsonObject CodableFontDescriptor::toJson() const
{
    QJsonObject json;
    if (name) {
        json.insert(nameKey, *name);
    }
    if (size) {
        json.insert(sizeKey, *size);
    }
    return json;
}

CodableFontDescriptor CodableFontDescriptor::read(const JsonObjectReader& reader)
{
    std::optional<QString> name = reader.optionalString(nameKey);
    const std::optional<double> size = reader.optionalNumber(sizeKey);
    if (size && *size > model::TextElement::largestFontSize) {
        auto guard = reader.context().enter(sizeKey);
        reader.context().fail(JsonCodingError::dataCorrupted);
    }
    return { std::move(name), size };
}

} // namespace codable
