#include "DirectoriesDebugLog.hpp"

#include <QLoggingCategory>

namespace common {
namespace {

Q_LOGGING_CATEGORY(directoriesCategory, "plumo3.directories")

} // namespace

void directoriesDebugLog([[maybe_unused]] const QString& line)
{
#ifndef NDEBUG
    qCDebug(directoriesCategory).noquote() << line;
#endif
}

} // namespace common
