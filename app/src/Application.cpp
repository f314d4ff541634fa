#include "App/Application.hpp"

#include "App/ActivityFile.hpp"

#include <Common/LocalizedString.hpp>
#include <ComposerView/PickedDocument.hpp>
#include <Corvale/WorkingFolders.hpp>
#include <Model/MaskToolBuffers.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <Record/PreviewFiles.hpp>
#include <WorkerServices/StoreSources.hpp>

#include <platform/files/FileRemoval.hpp>
#include <platform/files/FilesError.hpp>
#include <platform/files/StandardFolders.hpp>
#include <platform/media/PartialFiles.hpp>
#include <platform/ui/ShareSheet.hpp>

#include <QCoreApplication>
#include <QGuiApplication>

namespace app {

void configureApplicationIdentity()
{
    QCoreApplication::setOrganizationName(applicationName);
    QCoreApplication::setApplicationName(applicationName);
    QCoreApplication::setApplicationVersion(QStringLiteral(PLUMO_VERSION));
}

void removeMaskToolBuffers()
{
    model::MaskToolMaskBuffer::removeSavedBuffersDirectory();
}

void removeStaleExportFiles()
{
    try {
        const std::filesystem::path folder = platform::files::temporaryFolder().toStdString();
        platform::media::removeStalePartialFiles(folder);
        record::removeLeftoverPreviewFiles(folder);
        composer_view::removeLeftoverPickedCopies(platform::files::temporaryFolder());
        corvale::removeWorkingFolders(platform::files::temporaryFolder());
        // What the last run handed to other applications; they have had their chance to read it.
        const auto copies = QString::fromStdString(platform::ui::ShareSheet::sharedCopiesFolder().string());
        if (const std::error_code error = platform::files::removeItemIfExists(copies)) {
            qWarning("shared copies: %s", error.message().c_str());
        }
    } catch (const platform::files::FilesException& error) {
        qWarning("stale exports: %s", error.what());
    }
}

void removeWorkingFolders()
{
    try {
        corvale::removeWorkingFolders(platform::files::temporaryFolder());
    } catch (const platform::files::FilesException& error) {
        qWarning("working folders: %s", error.what());
    }
}

void removeOrphanedAssetFolders()
{
    persistent_store::PersistentStore::shared().deleteAbandonedMedia();
}

void installServices(QCoreApplication& application)
{
    if (!common::installTranslations(application)) {
        qWarning("the English texts could not be read");
    }
    worker_services::installStoreSources(persistent_store::PersistentStore::shared());
}

std::optional<app_feature::UserActivity> commandLineActivity(const QStringList& arguments)
{
    const qsizetype option = arguments.indexOf(QStringLiteral("--activity"));
    if (option < 0 || option + 1 >= arguments.size()) {
        return std::nullopt;
    }
    return readActivityFile(arguments.at(option + 1));
}

RunningApplication::RunningApplication(
    QCoreApplication& application, const QStringList& arguments, LaunchServices launchServices)
    : delegate_(std::move(launchServices))
{
    delegate_.didFinishLaunching();
    removeMaskToolBuffers();
    removeStaleExportFiles();
    installServices(application);
    removeOrphanedAssetFolders();

    scene_ = std::make_unique<SceneDelegate>(SceneServices::standard());
    QObject::connect(&application, &QCoreApplication::aboutToQuit, this, [this] {
        scene_->saveStateRestorationActivity();
        delegate_.willTerminate(persistent_store::PersistentStore::shared());
        removeWorkingFolders();
    });
    if (auto* gui = qobject_cast<QGuiApplication*>(&application)) {
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) {
                scene_->sceneDidBecomeActive();
            } else {
                scene_->saveStateRestorationActivity();
            }
        });
    }
    scene_->willConnect(commandLineActivity(arguments));
}

RunningApplication::~RunningApplication() = default;

} // namespace app
