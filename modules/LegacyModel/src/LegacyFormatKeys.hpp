#pragma once

#include <QStringView>

// Keys of the value dictionaries inside the earlier generation's packages: times, ranges and sizes.
namespace legacy_model::format_keys {

inline constexpr QStringView timeValue = u"value";
inline constexpr QStringView timeScale = u"timescale";
inline constexpr QStringView timeFlags = u"flags";
inline constexpr QStringView timeEpoch = u"epoch";
inline constexpr QStringView rangeStart = u"start";
inline constexpr QStringView rangeDuration = u"duration";
inline constexpr QStringView sizeWidth = u"Width";
inline constexpr QStringView sizeHeight = u"Height";

} // namespace legacy_model::format_keys
