#include <Model/OutputSettings.hpp>

#include <gtest/gtest.h>

namespace model {
namespace {

using namespace Qt::StringLiterals;

TEST(OutputSettings, CasesRawValuesAndLabels)
{
    const std::array<std::pair<QString, QString>, 4> expected { {
        { u"highest"_s, u"Highest"_s },
        { u"high"_s, u"High"_s },
        { u"medium"_s, u"Medium"_s },
        { u"low"_s, u"Low"_s },
    } };
    for (std::size_t position = 0; position < allOutputResolutions.size(); ++position) {
        const OutputResolution resolution = allOutputResolutions[position];
        EXPECT_EQ(rawValue(resolution), expected[position].first);
        EXPECT_EQ(label(resolution), expected[position].second);
        EXPECT_EQ(toString(resolution), expected[position].second);
        EXPECT_EQ(outputResolutionFromRawValue(expected[position].first), resolution);
        EXPECT_EQ(outputResolutionFromJson(toJson(resolution)), resolution);
    }
    EXPECT_EQ(outputResolutionFromRawValue(u"Highest"), std::nullopt);
}

} // namespace
} // namespace model
