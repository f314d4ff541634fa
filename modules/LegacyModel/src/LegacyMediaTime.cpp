#include <LegacyModel/LegacyMediaTime.hpp>

#include "LegacyFormatKeys.hpp"
#include "ValueReading.hpp"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace legacy_model {

using platform::archive::ArchiveObject;
using platform::archive::ObjectDictionary;

namespace {

constexpr qsizetype timeBytes = 24;

std::array<char, timeBytes> rawOf(LegacyMediaTime time)
{
    std::array<char, timeBytes> raw {};
    qToLittleEndian(time.value, raw.data());
    qToLittleEndian(time.timescale, raw.data() + 8);
    qToLittleEndian(time.flags, raw.data() + 12);
    qToLittleEndian(time.epoch, raw.data() + 16);
    return raw;
}

LegacyMediaTime timeOf(const std::array<char, timeBytes>& raw)
{
    return { qFromLittleEndian<std::int64_t>(raw.data()), qFromLittleEndian<std::int32_t>(raw.data() + 8),
        qFromLittleEndian<std::uint32_t>(raw.data() + 12), qFromLittleEndian<std::int64_t>(raw.data() + 16) };
}

// Copies up to one structure's bytes from `offset` over the preset.
LegacyMediaTime overlay(const QByteArray& bytes, qsizetype offset, LegacyMediaTime preset)
{
    auto raw = rawOf(preset);
    const qsizetype available = std::clamp<qsizetype>(bytes.size() - offset, 0, timeBytes);
    if (available > 0) {
        std::memcpy(raw.data(), bytes.constData() + offset, static_cast<std::size_t>(available));
    }
    return timeOf(raw);
}

} // namespace

double LegacyMediaTime::seconds() const
{
    if (isNumeric()) {
        return static_cast<double>(value) / timescale;
    }
    const bool valid = (flags & validFlag) != 0;
    if (valid && (flags & indefiniteFlag) == 0 && (flags & positiveInfinityFlag) != 0) {
        return std::numeric_limits<double>::infinity();
    }
    if (valid && (flags & indefiniteFlag) == 0 && (flags & negativeInfinityFlag) != 0) {
        return -std::numeric_limits<double>::infinity();
    }
    return std::numeric_limits<double>::quiet_NaN();
}

LegacyMediaTime mediaTimeFromRawBytes(const QByteArray& bytes, LegacyMediaTime preset)
{
    return overlay(bytes, 0, preset);
}

LegacyMediaTimeRange mediaTimeRangeFromRawBytes(const QByteArray& bytes, LegacyMediaTimeRange preset)
{
    return { overlay(bytes, 0, preset.start), overlay(bytes, timeBytes, preset.duration) };
}

LegacyMediaTime mediaTimeFromDictionary(const ArchiveObject& object)
{
    const auto* dictionary = detail::dictionaryValue(&object);
    if (!dictionary) {
        return LegacyMediaTime::invalid();
    }
    const auto value = detail::integerValue(dictionary->find(format_keys::timeValue));
    const auto timescale = detail::integerValue(dictionary->find(format_keys::timeScale));
    const auto flags = detail::integerValue(dictionary->find(format_keys::timeFlags));
    const auto epoch = detail::integerValue(dictionary->find(format_keys::timeEpoch));
    if (!value || !timescale || !flags || !epoch || *timescale < 0
        || *timescale > std::numeric_limits<std::int32_t>::max() || *flags < 0
        || *flags > std::numeric_limits<std::uint32_t>::max()) {
        return LegacyMediaTime::invalid();
    }
    return { *value, static_cast<std::int32_t>(*timescale), static_cast<std::uint32_t>(*flags), *epoch };
}

LegacyMediaTimeRange mediaTimeRangeFromDictionary(const ArchiveObject& object)
{
    const auto* dictionary = detail::dictionaryValue(&object);
    const auto* start = dictionary ? dictionary->find(format_keys::rangeStart) : nullptr;
    const auto* duration = dictionary ? dictionary->find(format_keys::rangeDuration) : nullptr;
    if (!start || !duration) {
        return { LegacyMediaTime::invalid(), LegacyMediaTime::invalid() };
    }
    return { mediaTimeFromDictionary(*start), mediaTimeFromDictionary(*duration) };
}

ArchiveObject dictionaryOf(LegacyMediaTime time)
{
    ObjectDictionary dictionary;
    const auto add = [&](QStringView key, std::int64_t value) {
        dictionary.entries.emplace_back(ArchiveObject::string(key.toString()), ArchiveObject::integer(value));
    };
    add(format_keys::timeValue, time.value);
    add(format_keys::timeScale, time.timescale);
    add(format_keys::timeFlags, time.flags);
    add(format_keys::timeEpoch, time.epoch);
    return ArchiveObject::dictionary(std::move(dictionary));
}

ArchiveObject dictionaryOf(const LegacyMediaTimeRange& range)
{
    ObjectDictionary dictionary;
    dictionary.entries.emplace_back(
        ArchiveObject::string(format_keys::rangeStart.toString()), dictionaryOf(range.start));
    dictionary.entries.emplace_back(
        ArchiveObject::string(format_keys::rangeDuration.toString()), dictionaryOf(range.duration));
    return ArchiveObject::dictionary(std::move(dictionary));
}

QByteArray rawBytesOf(LegacyMediaTime time)
{
    const auto raw = rawOf(time);
    return QByteArray(raw.data(), timeBytes);
}

QByteArray rawBytesOf(const LegacyMediaTimeRange& range)
{
    return rawBytesOf(range.start) + rawBytesOf(range.duration);
}

} // namespace legacy_model
