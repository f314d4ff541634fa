#include "Fixtures.hpp"

#include <LegacyModel/LegacyMediaTime.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace legacy_model {
namespace {

using namespace testing;

const LegacyMediaTime sample { 90000, 600, LegacyMediaTime::validFlag, 7 };

TEST(LegacyMediaTime, RawBytesReplaceOnlyWhatTheyHoldOfThePreset)
{
    const QByteArray full = rawBytesOf(sample);
    ASSERT_EQ(full.size(), 24);
    struct Case {
        const char* name;
        QByteArray bytes;
        LegacyMediaTime expected;
    };
    const Case cases[] {
        { "empty", {}, LegacyMediaTime::zero() },
        { "value only", full.left(8), { 90000, 1, LegacyMediaTime::validFlag, 0 } },
        { "whole", full, sample },
        { "longer than a time", full + QByteArray(6, '\x7f'), sample },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mediaTimeFromRawBytes(c.bytes, LegacyMediaTime::zero()), c.expected) << c.name;
    }
}

TEST(LegacyMediaTime, RawRangesReadStartThenDuration)
{
    const LegacyMediaTimeRange range { sample, { 300, 600, LegacyMediaTime::validFlag, 0 } };
    const QByteArray full = rawBytesOf(range);
    ASSERT_EQ(full.size(), 48);
    EXPECT_EQ(mediaTimeRangeFromRawBytes(full, LegacyMediaTimeRange::zero()), range);
    EXPECT_EQ(mediaTimeRangeFromRawBytes(full + "tail", LegacyMediaTimeRange::zero()), range);

    const auto partial = mediaTimeRangeFromRawBytes(full.left(32), LegacyMediaTimeRange::zero());
    EXPECT_EQ(partial.start, sample);
    EXPECT_EQ(partial.duration, (LegacyMediaTime { 300, 1, LegacyMediaTime::validFlag, 0 }));
}

TEST(LegacyMediaTime, DictionariesThatDescribeNoTimeGiveTheInvalidTime)
{
    EXPECT_EQ(mediaTimeFromDictionary(dictionaryOf(sample)), sample);
    const struct {
        const char* name;
        ArchiveObject object;
    } invalid[] {
        { "not a dictionary", text("1s") },
        { "no epoch",
            object(dictionary({ { "value", ArchiveObject::integer(1) }, { "timescale", ArchiveObject::integer(1) },
                { "flags", ArchiveObject::integer(1) } })) },
        { "timescale beyond 32 bits",
            object(dictionary({ { "value", ArchiveObject::integer(1) },
                { "timescale", ArchiveObject::integer(std::int64_t { 1 } << 40) },
                { "flags", ArchiveObject::integer(1) }, { "epoch", ArchiveObject::integer(0) } })) },
        { "value as text",
            object(dictionary({ { "value", text("1") }, { "timescale", ArchiveObject::integer(1) },
                { "flags", ArchiveObject::integer(1) }, { "epoch", ArchiveObject::integer(0) } })) },
    };
    for (const auto& c : invalid) {
        EXPECT_EQ(mediaTimeFromDictionary(c.object), LegacyMediaTime::invalid()) << c.name;
    }

    const LegacyMediaTimeRange range { sample, LegacyMediaTime::zero() };
    EXPECT_EQ(mediaTimeRangeFromDictionary(dictionaryOf(range)), range);
    const auto withoutDuration = object(dictionary({ { "start", dictionaryOf(sample) } }));
    EXPECT_EQ(mediaTimeRangeFromDictionary(withoutDuration),
        (LegacyMediaTimeRange { LegacyMediaTime::invalid(), LegacyMediaTime::invalid() }));
}

TEST(LegacyMediaTime, OnlyValidFiniteTimesAreNumeric)
{
    EXPECT_TRUE(sample.isNumeric());
    EXPECT_DOUBLE_EQ(sample.seconds(), 150);
    EXPECT_TRUE((LegacyMediaTime { 1, 3, LegacyMediaTime::validFlag | 2, 0 }.isNumeric()));
    EXPECT_FALSE(LegacyMediaTime::indefinite().isNumeric());
    EXPECT_FALSE(LegacyMediaTime::invalid().isNumeric());
    EXPECT_FALSE((LegacyMediaTime { 1, 0, LegacyMediaTime::validFlag, 0 }.isNumeric()));

    EXPECT_TRUE(std::isnan(LegacyMediaTime::indefinite().seconds()));
    EXPECT_TRUE(std::isnan(LegacyMediaTime::invalid().seconds()));
    EXPECT_EQ(
        (LegacyMediaTime { 0, 0, LegacyMediaTime::validFlag | LegacyMediaTime::positiveInfinityFlag, 0 }.seconds()),
        std::numeric_limits<double>::infinity());
    const LegacyMediaTimeRange open { sample,
        { 0, 0, LegacyMediaTime::validFlag | LegacyMediaTime::positiveInfinityFlag, 0 } };
    EXPECT_EQ(open.endSeconds(), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan((LegacyMediaTimeRange { sample, LegacyMediaTime::indefinite() }.endSeconds())));
}

} // namespace
} // namespace legacy_model
