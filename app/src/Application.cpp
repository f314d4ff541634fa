#include "App/Application.hpp"

#include <Common/LocalizedString.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <Record/PreviewFiles.hpp>
#include <WorkerServices/StoreSources.hpp>

#include <platform/files/FileRemoval.hpp>
#include <platform/files/FilesError.hpp>
#include <platform/files/StandardFolders.hpp>
#include <platform/media/PartialFiles.hpp>
#include <platform/ui/ShareSheet.hpp>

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
        // What the last run handed to other applications; they have had their chance to read it.
        const auto copies = QString::fromStdString(platform::ui::ShareSheet::sharedCopiesFolder().string());
        if (const std::error_code error = platform::files::removeItemIfExists(copies)) {
            qWarning("shared copies: %s", error.message().c_str());
        }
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
