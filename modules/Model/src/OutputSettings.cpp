#include <Model/OutputSettings.hpp>

#include "EnumCases.hpp"

namespace model {

using namespace Qt::StringLiterals;

QString rawValue(OutputResolution value)
{
    static const std::array<QString, 4> raw { u"highest"_s, u"high"_s, u"medium"_s, u"low"_s };
    return raw[static_cast<std::size_t>(value)];
}

std::optional<OutputResolution> outputResolutionFromRawValue(QStringView raw)
{
    return enum_cases::caseWithRawValue(
        allOutputResolutions, raw, [](OutputResolution value) { return rawValue(value); });
}

QJsonValue toJson(OutputResolution value)
{
    return rawValue(value);
}

OutputResolution outputResolutionFromJson(const QJsonValue& json)
{
    return enum_cases::fromJsonText<OutputResolution>(json, outputResolutionFromRawValue);
}

QString label(OutputResolution value)
{
    static const std::array<QString, 4> labels { u"Highest"_s, u"High"_s, u"Medium"_s, u"Low"_s };
    return labels[static_cast<std::size_t>(value)];
}

QString toString(OutputResolution value)
{
    return label(value);
}

} // namespace model
