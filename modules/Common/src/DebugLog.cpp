#include <Common/DebugLog.hpp>

#include <QLoggingCategory>

namespace common {
namespace {

Q_LOGGING_CATEGORY(debugLogCategory, "plumo3.debuglog")

} // namespace

int rawValue(DLogWarningLevel level)
{
    return static_cast<int>(level);
}

DLogWarningLevel dLogWarningLevelFromRawValue(std::int64_t rawValue)
{
    switch (rawValue) {
    case 1:
        return DLogWarningLevel::notice;
    case 2:
        return DLogWarningLevel::warning;
    case 3:
        return DLogWarningLevel::error;
    default:
        return DLogWarningLevel::none;
    }
}

QString prefix(DLogWarningLevel level)
{
    switch (level) {
    case DLogWarningLevel::none:
        return {};
    case DLogWarningLevel::notice:
        return QStringLiteral("\u2705 ");
    case DLogWarningLevel::warning:
        return QStringLiteral("\u26A0\uFE0F ");
    case DLogWarningLevel::error:
        return QStringLiteral("\U0001F6D1 ");
    }
    return {};
}

QString debugLogLine(DLogWarningLevel level, const QString& line)
{
    return prefix(level) + line;
}

void debugLog([[maybe_unused]] DLogWarningLevel level, [[maybe_unused]] const QString& line)
{
    if constexpr (debugLogEnabled) {
        qCDebug(debugLogCategory).noquote() << debugLogLine(level, line);
    }
}

} // namespace common
