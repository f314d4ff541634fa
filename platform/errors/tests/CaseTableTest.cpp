#include <platform/errors/CaseTable.hpp>

#include <gtest/gtest.h>

#include <string_view>

namespace {

enum class Finish { matte, gloss, satin };

constexpr auto finishCases = platform::errors::caseTable<Finish, std::string_view>("Finish",
    {
        PLUMO_ENUM_CASE(Finish, matte, "public.matte"),
        PLUMO_ENUM_CASE(Finish, gloss, "public.gloss"),
        PLUMO_ENUM_CASE(Finish, satin, "public.satin"),
    });
static_assert(finishCases.isInDeclaredOrder());

TEST(CaseTable, LooksUpEveryCaseByPositionNameAndRawValue)
{
    const struct {
        Finish value;
        std::int64_t index;
        std::string_view name;
        std::string_view raw;
    } cases[] = {
        { Finish::matte, 0, "matte", "public.matte" },
        { Finish::gloss, 1, "gloss", "public.gloss" },
        { Finish::satin, 2, "satin", "public.satin" },
    };
    for (const auto& expected : cases) {
        EXPECT_EQ(finishCases.index(expected.value), expected.index);
        EXPECT_EQ(finishCases.fromIndex(expected.index), expected.value);
        EXPECT_EQ(finishCases.name(expected.value), expected.name);
        EXPECT_EQ(finishCases.fromName(expected.name), expected.value);
        EXPECT_EQ(finishCases.columns(expected.value), expected.raw);
        EXPECT_EQ(finishCases.fromColumns(expected.raw), expected.value);
    }
}

TEST(CaseTable, RefusesWhatNamesNoCase)
{
    EXPECT_EQ(finishCases.fromIndex(-1), std::nullopt);
    EXPECT_EQ(finishCases.fromIndex(3), std::nullopt);
    EXPECT_EQ(finishCases.fromName("Matte"), std::nullopt);
    EXPECT_EQ(finishCases.fromName(""), std::nullopt);
    EXPECT_EQ(finishCases.fromColumns(std::string_view("public.matt")), std::nullopt);
    const auto outside = static_cast<Finish>(7);
    EXPECT_EQ(finishCases.index(outside), std::nullopt);
    EXPECT_EQ(finishCases.name(outside), "");
    EXPECT_EQ(finishCases.describe(outside), "Finish(7)");
}

TEST(CaseTable, FindsACaseByOneOfSeveralColumns)
{
    struct Paper {
        std::string_view rawValue;
        int grams;
    };
    constexpr auto paperCases = platform::errors::caseTable<Finish, Paper>("Finish",
        {
            PLUMO_ENUM_CASE(Finish, matte, { "m", 90 }),
            PLUMO_ENUM_CASE(Finish, gloss, { "g", 120 }),
            PLUMO_ENUM_CASE(Finish, satin, { "s", 120 }),
        });
    EXPECT_EQ(paperCases.fromColumn(&Paper::rawValue, std::string_view("s")), Finish::satin);
    // The first case with the column's value wins.
    EXPECT_EQ(paperCases.fromColumn(&Paper::grams, 120), Finish::gloss);
    EXPECT_EQ(paperCases.fromColumn(&Paper::grams, 100), std::nullopt);
    EXPECT_EQ(paperCases.columns(Finish::matte).grams, 90);
}

TEST(CaseTable, DescribesACaseByTypeAndName)
{
    EXPECT_EQ(finishCases.describe(Finish::satin), "Finish.satin");
    EXPECT_EQ(finishCases.typeName(), "Finish");
}

TEST(CaseTable, NoticesRowsOutOfTheirDeclaredOrder)
{
    constexpr auto swapped = platform::errors::caseTable<Finish>("Finish",
        {
            PLUMO_ENUM_CASE(Finish, matte),
            PLUMO_ENUM_CASE(Finish, satin),
            PLUMO_ENUM_CASE(Finish, gloss),
        });
    constexpr auto missingMiddle = platform::errors::caseTable<Finish>("Finish",
        {
            PLUMO_ENUM_CASE(Finish, matte),
            PLUMO_ENUM_CASE(Finish, satin),
        });
    static_assert(!swapped.isInDeclaredOrder());
    static_assert(!missingMiddle.isInDeclaredOrder());
    // The row carries its own case's name whatever its position.
    EXPECT_EQ(swapped.name(Finish::gloss), "gloss");
}

} // namespace

namespace plumo_case_table_test {

enum class Weather { sunny, cloudy, rainy };

PLUMO_DESCRIBED_CASES(Weather, sunny, cloudy, rainy)

TEST(CaseTable, DescribedCasesNameEachCaseOfTheList)
{
    EXPECT_EQ(describe(Weather::sunny), "Weather.sunny");
    EXPECT_EQ(describe(Weather::rainy), "Weather.rainy");
    EXPECT_EQ(WeatherCases.size(), 3u);
}

} // namespace plumo_case_table_test
