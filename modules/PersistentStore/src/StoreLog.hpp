#pragma once

#include <Common/DebugLog.hpp>

#include <QString>

#include <exception>

namespace persistent_store::detail {

// A failure that the store does not throw goes to the debug log, so that it is never silent.
inline void logFailure(const QString& operation, const std::exception& exception)
{
    common::debugLog(common::DLogWarningLevel::error,
        QStringLiteral("PersistentStore %1 failed: %2").arg(operation, QString::fromUtf8(exception.what())));
}

inline void logFailure(const QString& operation, const QString& detail)
{
    common::debugLog(
        common::DLogWarningLevel::error, QStringLiteral("PersistentStore %1 failed: %2").arg(operation, detail));
}

} // namespace persistent_store::detail
