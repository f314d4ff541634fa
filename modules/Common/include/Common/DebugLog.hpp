#pragma once

#include <QString>

#include <cstdint>

namespace common {

// Levels of the developers' debug log.
enum class DLogWarningLevel { none = 0, notice = 1, warning = 2, error = 3 };

int rawValue(DLogWarningLevel level);

// Any integer outside the known levels gives none.
DLogWarningLevel dLogWarningLevelFromRawValue(std::int64_t rawValue);

// The text put before a line of the level: empty for none; "✅ ", "⚠️ " or "🛑 " otherwise.
QString prefix(DLogWarningLevel level);

// The level's prefix followed by the line.
QString debugLogLine(DLogWarningLevel level, const QString& line);

// True in debug builds; release builds (NDEBUG) write nothing to the debug log.
#ifdef NDEBUG
inline constexpr bool debugLogEnabled = false;
#else
inline constexpr bool debugLogEnabled = true;
#endif

// Writes the line with its level's prefix to the debug output (logging category "plumo3.debuglog") in debug
// builds; nothing in release builds, so diagnostic lines are neither shown to users nor stored.
void debugLog(DLogWarningLevel level, const QString& line);

} // namespace common
