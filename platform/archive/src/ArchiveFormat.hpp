#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

// Fixed texts and numbers of the keyed-archive format.
namespace platform::archive::detail {

inline constexpr std::int64_t archiveVersion = 100000;
inline const QString archiverName = QStringLiteral("NSKeyedArchiver");
inline const QString nullEntry = QStringLiteral("$null");
inline const QString rootKey = QStringLiteral("root");

// Value-object type codes ("NS.special").
inline constexpr std::int64_t pointCode = 1;
inline constexpr std::int64_t sizeCode = 2;
inline constexpr std::int64_t rectCode = 3;
inline constexpr std::int64_t transformCode = 10;
inline constexpr std::int64_t edgeInsetsCode = 12;
inline constexpr std::int64_t offsetCode = 13;

// Keys that begin with "$" belong to the format; an object's own such keys get one more "$".
inline QString escapedKey(QStringView key)
{
    return key.startsWith(u'$') ? QStringLiteral("$") + key.toString() : key.toString();
}

} // namespace platform::archive::detail
