#pragma once

#include <QDir>
#include <QString>

namespace platform::testing {

// The temporary folder of the run, which every test program shares (the display's locks live there), kept here
// when a program home replaces TMPDIR with a folder of the program's own.
inline constexpr const char* sharedTemporaryFolderVariable = "PLUMO_TEST_SHARED_TMPDIR";

[[nodiscard]] inline QString sharedTemporaryFolder()
{
    const QString shared = qEnvironmentVariable(sharedTemporaryFolderVariable);
    return shared.isEmpty() ? QDir::tempPath() : shared;
}

} // namespace platform::testing
