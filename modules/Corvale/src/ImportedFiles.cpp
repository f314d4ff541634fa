#include "ImportedFiles.hpp"

#include <platform/files/FileRemoval.hpp>

#include <QDir>
#include <QFileInfo>

#include <tuple>

namespace corvale {

ImportedFiles::~ImportedFiles()
{
    // Only paths under fresh identifiers are recorded, so nothing that was there before is removed.
    for (auto path = paths_.rbegin(); path != paths_.rend(); ++path) {
        std::ignore = platform::files::removeItemIfExists(*path);
    }
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
        // Fails, as it should, on a folder that is not empty.
        QDir().rmdir(*folder);
    }
}

void ImportedFiles::addFolderIfMissing(const QString& folder)
{
    if (!QFileInfo::exists(folder)) {
        folders_.push_back(folder);
    }
}

} // namespace corvale
