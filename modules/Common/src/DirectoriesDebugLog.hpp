#pragma once

#include <QString>

namespace common {

// Diagnostic lines of the folder operations, for developers: written in debug builds only.
void directoriesDebugLog(const QString& line);

} // namespace common
