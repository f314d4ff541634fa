#include <Model/RenderingModelType.hpp>

#include "EnumCases.hpp"

namespace model {

using namespace Qt::StringLiterals;

QString rawValue(RenderingModelType value)
{
    return value == RenderingModelType::segmented ? u"segmented"_s : u"keyframe"_s;
}

std::optional<RenderingModelType> renderingModelTypeFromRawValue(QStringView raw)
{
    return enum_cases::caseWithRawValue(
        allRenderingModelTypes, raw, [](RenderingModelType value) { return rawValue(value); });
}

std::int64_t index(RenderingModelType value)
{
    return enum_cases::positionOf(allRenderingModelTypes, value);
}

std::optional<RenderingModelType> renderingModelTypeFromIndex(std::int64_t index)
{
    return enum_cases::caseAt(allRenderingModelTypes, index);
}

void hash(platform::hashing::Hasher& hasher, RenderingModelType value)
{
    hasher.combine(rawValue(value).toStdString());
}

} // namespace model
