#include <Model/ComposableElementType.hpp>

#include "EnumCases.hpp"

namespace model {

using namespace Qt::StringLiterals;

QString rawValue(ComposableElementType value)
{
    static const std::array<QString, 7> raw { u"cameraElement"_s, u"composition"_s, u"drawingSequence"_s,
        u"imageElement"_s, u"videoElement"_s, u"textElement"_s, u"pdfElement"_s };
    return raw[static_cast<std::size_t>(value)];
}

std::optional<ComposableElementType> composableElementTypeFromRawValue(QStringView raw)
{
    return enum_cases::caseWithRawValue(
        allComposableElementTypes, raw, [](ComposableElementType value) { return rawValue(value); });
}

std::int64_t index(ComposableElementType value)
{
    return enum_cases::positionOf(allComposableElementTypes, value);
}

std::optional<ComposableElementType> composableElementTypeFromIndex(std::int64_t index)
{
    return enum_cases::caseAt(allComposableElementTypes, index);
}

void hash(platform::hashing::Hasher& hasher, ComposableElementType value)
{
    hasher.combine(rawValue(value).toStdString());
}

} // namespace model
