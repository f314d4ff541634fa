#include "App/Application.hpp"

#include <platform/files/FilesError.hpp>
#include <platform/files/StandardFolders.hpp>
#include <platform/media/PartialFiles.hpp>

#include <QCoreApplication>

namespace app {

void configureApplicationIdentity()
{
    QCoreApplication::setOrganizationName(applicationName);
    QCoreApplication::setApplicationName(applicationName);
}

void removeStaleExportFiles()
{
    try {
        platform::media::removeStalePartialFiles(platform::files::temporaryFolder().toStdString());
    } catch (const platform::files::FilesException& error) {
        qWarning("stale exports: %s", error.what());
    }
}

} // namespace app
