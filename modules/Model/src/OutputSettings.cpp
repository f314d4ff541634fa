#include <Model/OutputSettings.hpp>

#include "EnumCases.hpp"

namespace model {

namespace {

struct OutputResolutionColumns {
    QStringView label;
};

constexpr auto outputResolutionCases
    = enum_cases::caseTable<OutputResolution, OutputResolutionColumns>("OutputResolution",
        {
            PLUMO_ENUM_CASE(OutputResolution, highest, { u"Highest" }),
            PLUMO_ENUM_CASE(OutputResolution, high, { u"High" }),
            PLUMO_ENUM_CASE(OutputResolution, medium, { u"Medium" }),
            PLUMO_ENUM_CASE(OutputResolution, low, { u"Low" }),
        });
static_assert(
    outputResolutionCases.isInDeclaredOrder() && enum_cases::listsInOrder(outputResolutionCases, allOutputResolutions));

} // namespace

PLUMO_DEFINE_NAME_RAW_VALUE(OutputResolution, outputResolution, outputResolutionCases)
PLUMO_DEFINE_TEXT_JSON(OutputResolution, outputResolution)

QString label(OutputResolution value)
{
    return outputResolutionCases.columns(value).label.toString();
}

QString toString(OutputResolution value)
{
    return label(value);
}

} // namespace model
