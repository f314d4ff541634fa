#pragma once

#include <QString>

#include <exception>

namespace persistent_store::detail {

// A failure that the store does not throw is printed to the console in every build, in the diagnostic form
// "ERROR <WHAT FAILED>: <why>" (for example "ERROR SAVING: ..."), so that it is never silent.
void printFailure(const QString& operation, const QString& detail);

inline void logFailure(const QString& operation, const std::exception& exception)
{
    printFailure(operation, QString::fromUtf8(exception.what()));
}

inline void logFailure(const QString& operation, const QString& detail)
{
    printFailure(operation, detail);
}

} // namespace persistent_store::detail
