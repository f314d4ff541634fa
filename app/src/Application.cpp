#include "App/Application.hpp"

#include <Common/LocalizedString.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <Record/PreviewFiles.hpp>
#include <WorkerServices/StoreSources.hpp>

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
        const std::filesystem::path folder = platform::files::temporaryFolder().toStdString();
        platform::media::removeStalePartialFiles(folder);
        record::removeLeftoverPreviewFiles(folder);
    } catch (const platform::files::FilesException& error) {
        qWarning("stale exports: %s", error.what());
    }
}

void installServices(QCoreApplication& application)
{
    if (!common::installTranslations(application)) {
        qWarning("the English texts could not be read");
    }
    worker_services::installStoreSources(persistent_store::PersistentStore::shared());
}

} // namespace app
