#pragma once

#include <platform/archive/ArchiveObject.hpp>

#include <QByteArray>

#include <cstdint>

namespace legacy_model {

// A media time as the earlier generation kept it: a rational value with flags and an epoch.
struct LegacyMediaTime {
    static constexpr std::uint32_t validFlag = 1;
    static constexpr std::uint32_t positiveInfinityFlag = 4;
    static constexpr std::uint32_t negativeInfinityFlag = 8;
    static constexpr std::uint32_t indefiniteFlag = 16;
    // Positive infinity, negative infinity and indefinite: flags that make a time stand for no number.
    static constexpr std::uint32_t impliedValueFlags = positiveInfinityFlag | negativeInfinityFlag | indefiniteFlag;

    std::int64_t value = 0;
    std::int32_t timescale = 0;
    std::uint32_t flags = 0;
    std::int64_t epoch = 0;

    static constexpr LegacyMediaTime zero() { return { 0, 1, validFlag, 0 }; }
    static constexpr LegacyMediaTime indefinite() { return { 0, 0, validFlag | indefiniteFlag, 0 }; }
    static constexpr LegacyMediaTime invalid() { return {}; }

    [[nodiscard]] bool isNumeric() const
    {
        return (flags & validFlag) != 0 && (flags & impliedValueFlags) == 0 && timescale > 0;
    }
    // Seconds: ±infinity for the infinite times, NaN for invalid and indefinite ones.
    [[nodiscard]] double seconds() const;

    friend bool operator==(const LegacyMediaTime&, const LegacyMediaTime&) = default;
};

struct LegacyMediaTimeRange {
    LegacyMediaTime start;
    LegacyMediaTime duration;

    static constexpr LegacyMediaTimeRange zero() { return { LegacyMediaTime::zero(), LegacyMediaTime::zero() }; }

    // Seconds of start plus duration, with the same non-numeric results as a time.
    [[nodiscard]] double endSeconds() const { return start.seconds() + duration.seconds(); }

    friend bool operator==(const LegacyMediaTimeRange&, const LegacyMediaTimeRange&) = default;
};

// The time structure's raw little-endian bytes copied over a preset: shorter data replaces only its leading
// bytes, longer data is read no further than the structure.
[[nodiscard]] LegacyMediaTime mediaTimeFromRawBytes(const QByteArray& bytes, LegacyMediaTime preset);
[[nodiscard]] LegacyMediaTimeRange mediaTimeRangeFromRawBytes(const QByteArray& bytes, LegacyMediaTimeRange preset);

// The dictionary form of a time; anything that does not describe one gives the invalid time.
[[nodiscard]] LegacyMediaTime mediaTimeFromDictionary(const platform::archive::ArchiveObject& object);
[[nodiscard]] LegacyMediaTimeRange mediaTimeRangeFromDictionary(const platform::archive::ArchiveObject& object);

// The dictionary forms, as the earlier generation's packages hold them (for fixtures and round trips).
[[nodiscard]] platform::archive::ArchiveObject dictionaryOf(LegacyMediaTime time);
[[nodiscard]] platform::archive::ArchiveObject dictionaryOf(const LegacyMediaTimeRange& range);
[[nodiscard]] QByteArray rawBytesOf(LegacyMediaTime time);
[[nodiscard]] QByteArray rawBytesOf(const LegacyMediaTimeRange& range);

} // namespace legacy_model
