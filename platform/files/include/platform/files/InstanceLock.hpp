#pragma once

#include <QString>

namespace platform::files {

// The file in the application's data folder whose lock names the one running instance that owns the folder.
inline constexpr const char* instanceLockFileName = ".instance.lock";

// Whether this process is the instance that the data folder's lock names: it took the lock and holds it.
[[nodiscard]] bool holdsInstanceLock(const QString& folder);

} // namespace platform::files
