#include "ExportProgressViewController.hpp"

#include <GalleryView/DamagedProject.hpp>
#include <GalleryView/ExportFailureMessage.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <GalleryView/ProjectDuplication.hpp>

#include <Common/Alert.hpp>
#include <Common/DebugLog.hpp>
#include <Common/LocalizedString.hpp>
#include <Corvale/CorvaleErrors.hpp>
#include <Corvale/ProjectPackages.hpp>
#include <Corvale/WorkingFolders.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/errors/ExceptionMessage.hpp>
#include <platform/files/FilesError.hpp>
#include <platform/ui/ShareSheet.hpp>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace gallery_view {

namespace {

void log(const QString& line)
{
    common::debugLog(common::DLogWarningLevel::error, line);
}

namespace gallery_keys {
inline constexpr const char* exportFailure = "gallery.export-failure.message";
inline constexpr const char* exportDamaged = "gallery.export-damaged.message";
inline constexpr const char* duplicateFailure = "gallery.duplicate-failure.message";
inline constexpr const char* duplicateDamaged = "gallery.duplicate-damaged.message";
inline constexpr const char* exportMissingElement = "gallery.export-missing-element.message";
} // namespace gallery_keys

QString describe(const std::exception_ptr& error)
{
    return QString::fromStdString(platform::errors::messageOrUnknown(error));
}

bool isNilAsset(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const corvale::CorvaleExportException& exception) {
        return exception.code() == corvale::CorvaleExportError::nilAsset;
    } catch (const corvale::CloudKitExportException& exception) {
        return exception.code() == corvale::CloudKitExportError::nilAsset;
    } catch (...) {
        return false;
    }
}

// The exporter writes each file into a folder of its own, which goes with the file.
void removeExport(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        return;
    }
    if (!QDir(file.absolutePath()).removeRecursively()) {
        log(QStringLiteral("The exported file %1 could not be removed").arg(path));
    }
}

} // namespace

std::optional<model::GalleryDocument> GalleryViewController::lookUp(const QUuid& id) const
{
    for (const model::GalleryDocument& document : galleryCollectionViewController_->galleryDocuments()) {
        if (document.id() == id) {
            return document;
        }
    }
    return std::nullopt;
}

model::CompositionDocument GalleryViewController::loadProject(const model::GalleryDocument& document) const
{
    const corvale::PackageServices services = environment_.packageServices();
    return readStoredProject(services.store, services.dispatch, document);
}

void GalleryViewController::stampLastEdited(const model::GalleryDocument& document) const
{
    persistent_store::PersistentStore& store = environment_.packageServices().store;
    model::GalleryDocument stamped = document;
    stamped.lastEditedDate = QDateTime::currentDateTime();
    store.updateGalleryDocument(stamped);
    if (!store.save(store.mainStoreIdentifier())) {
        throw std::runtime_error("The project's last edit could not be saved.");
    }
}

void GalleryViewController::showAlert(std::unique_ptr<QMessageBox> alert, std::function<void(bool)> answered)
{
    QMessageBox* shown = alert.release();
    shown->setParent(view(), Qt::Dialog);
    shown->setWindowModality(Qt::WindowModal);
    shown->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(shown, &QMessageBox::finished, shown, [shown, answered = std::move(answered)](int) {
        if (answered) {
            const QAbstractButton* clicked = shown->clickedButton();
            answered(clicked != nullptr && shown->buttonRole(const_cast<QAbstractButton*>(clicked))
                    == QMessageBox::DestructiveRole);
        }
    });
    presentedAlert_ = shown;
    shown->open();
    if (environment_.bringFloatingPlayerToFront) {
        environment_.bringFloatingPlayerToFront();
    }
}

void GalleryViewController::showFailureAlert(const QString& message)
{
    showAlert(common::okayAlert(common::localizedString(QStringLiteral("alert.failure.title")), message));
}

void GalleryViewController::deleteProject(const QUuid& id, std::function<void()> finished)
{
    const std::optional<model::GalleryDocument> document = lookUp(id);
    if (!document) {
        finished();
        return;
    }
    auto alert = std::make_unique<QMessageBox>();
    alert->setIcon(QMessageBox::NoIcon);
    alert->setTextFormat(Qt::PlainText);
    alert->setText(common::localizedString(QStringLiteral("gallery.delete-confirmation.title")));
    alert->addButton(common::localizedString(QStringLiteral("action.delete.button")), QMessageBox::DestructiveRole);
    QPushButton* cancel
        = alert->addButton(common::localizedString(QStringLiteral("action.cancel.button")), QMessageBox::RejectRole);
    alert->setDefaultButton(cancel);
    alert->setEscapeButton(cancel);
    QPointer<GalleryViewController> weak(this);
    showAlert(std::move(alert), [weak, document = *document, finished = std::move(finished)](bool confirmed) {
        if (confirmed && weak) {
            try {
                weak->environment_.packageServices().store.deleteGalleryDocument(document);
                weak->galleryCollectionViewController_->removeGalleryDocument(document.id());
            } catch (const std::exception& error) {
                log(QString::fromStdString(error.what()));
                weak->showFailureAlert(common::localizedString(QStringLiteral("gallery.delete-failure.message")));
            }
        }
        finished();
    });
}

void GalleryViewController::duplicateProject(const QUuid& id, std::function<void()> finished)
{
    if (const std::optional<model::GalleryDocument> document = lookUp(id)) {
        const corvale::PackageServices services = environment_.packageServices();
        try {
            galleryCollectionViewController_->insertGalleryDocument(gallery_view::duplicateProject(
                *document, DuplicationServices { services.store, services.directories, services.dispatch }));
        } catch (const std::exception& error) {
            log(QString::fromStdString(error.what()));
            showFailureAlert(common::localizedString(
                QString::fromLatin1(isDamagedProject(std::current_exception()) ? gallery_keys::duplicateDamaged
                                                                               : gallery_keys::duplicateFailure)));
        }
    }
    finished();
}

void GalleryViewController::exportProject(const QUuid& id, QPushButton* sourceButton, std::function<void()> finished)
{
    const std::optional<model::GalleryDocument> document = lookUp(id);
    if (!document) {
        finished();
        return;
    }
    std::shared_ptr<const model::ElementDocument> project;
    try {
        project = model::makeElementDocument(loadProject(*document));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        log(describe(error));
        showExportFailure(error);
        finished();
        return;
    }
    auto progress = std::make_shared<ExportProgressViewController>();
    presentFromGallery(progress, true);
    const corvale::PackageServices services = environment_.packageServices();
    const bool demoMode = environment_.isDemoMode && environment_.isDemoMode();
    const platform::async::Promise<QString> exported = demoMode
        ? corvale::exportJSONArchive(services, project, document->thumbnailData)
        : corvale::exportProjectPackage(services, project, document->thumbnailData);
    finished();
    QPointer<GalleryViewController> weak(this);
    QPointer<QPushButton> button(sourceButton);
    exported.then([weak, progress, button, title = document->title](const QString& path) {
        progress->dismiss(true, [weak, button, path, title] {
            if (weak) {
                weak->showShareSheet(path, title, button);
            } else {
                removeExport(path);
            }
        });
    });
    exported.catchError([weak, progress](std::exception_ptr error) {
        log(describe(error));
        progress->dismiss(true, [weak, error] {
            if (weak) {
                weak->showExportFailure(error);
            }
        });
    });
}

QString exportFailureMessage(const std::exception_ptr& error)
{
    if (isDamagedProject(error)) {
        return common::localizedString(gallery_keys::exportDamaged);
    }
    return common::localizedString(isNilAsset(error) ? QString::fromLatin1(gallery_keys::exportMissingElement)
                                                     : QString::fromLatin1(gallery_keys::exportFailure));
}

void GalleryViewController::showExportFailure(const std::exception_ptr& error)
{
    // What went wrong has gone to the log already.
    showFailureAlert(exportFailureMessage(error));
}

void GalleryViewController::showShareSheet(
    const QString& path, const std::optional<QString>& title, QPushButton* sourceButton)
{
    auto sheet = std::make_shared<platform::ui::ShareSheet>(
        platform::ui::ShareItem::file(path.toStdString(), QStringLiteral("application/zip")).titled(title));
    sheet->setModalPresentationStyle(platform::ui::PresentationStyle::popover);
    sheet->popoverOptions().sourceView = sourceButton != nullptr ? sourceButton : addButton_.data();
    // The gallery's popovers stay popovers in narrow windows too.
    sheet->popoverOptions().adaptivePresentationStyle
        = [](const platform::ui::TraitCollection&) { return std::optional(platform::ui::PresentationStyle::none); };
    sheet->setCompletionWithItemsHandler(
        [path](std::optional<platform::ui::ShareActivityType>, bool, std::optional<QString>) { removeExport(path); });
    presentFromGallery(sheet, true);
}

void GalleryViewController::viewProject(const QUuid& id, std::function<void()> finished)
{
    if (const std::optional<model::GalleryDocument> document = lookUp(id)) {
        std::optional<model::CompositionDocument> project;
        try {
            project = loadProject(*document);
            stampLastEdited(*document);
        } catch (const std::exception& error) {
            log(QString::fromStdString(error.what()));
            showFailureAlert(common::localizedString(QStringLiteral("gallery.open-failure.message")));
        }
        if (const auto navigation = appNavigationManager.lock(); project && navigation) {
            navigation->openProjectView(*project);
        }
    }
    finished();
}

void GalleryViewController::presentImportPicker()
{
    if (!environment_.chooseImportFile) {
        return;
    }
    if (const std::optional<QString> chosen = environment_.chooseImportFile(view())) {
        importChosenFile(*chosen);
    }
}

void GalleryViewController::importChosenFile(const QString& chosen)
{
    // The import reads a copy in a working folder of its own, removed once the import has settled.
    const auto unreadable = [this, &chosen] {
        showFailureAlert(common::localizedString(QStringLiteral("gallery.import-unreadable.message")).arg(chosen));
    };
    QString folder;
    try {
        folder = corvale::makeWorkingFolder(environment_.temporaryFolder, corvale::WorkingFolderKind::importCopy);
    } catch (const platform::files::FilesException& error) {
        log(QString::fromStdString(error.what()));
        unreadable();
        return;
    }
    const QString copy = folder + QStringLiteral("/") + QFileInfo(chosen).fileName();
    if (!QFile::copy(chosen, copy)) {
        QDir(folder).removeRecursively();
        unreadable();
        return;
    }
    importProject(copy, [folder] { QDir(folder).removeRecursively(); });
}

void GalleryViewController::importProject(const QString& path)
{
    importProject(path, {});
}

void GalleryViewController::importProject(const QString& path, std::function<void()> settled)
{
    if (QFileInfo(path).fileName().isEmpty()) {
        if (settled) {
            settled();
        }
        return;
    }
    const platform::async::Promise<model::GalleryDocument> imported
        = corvale::importProjectPackage(environment_.packageServices(), path);
    QPointer<GalleryViewController> weak(this);
    imported.then([weak, settled](const model::GalleryDocument& document) {
        log(QStringLiteral("Imported ") + document.title.value_or(QString()) + QStringLiteral(" ")
            + document.id().toString());
        if (weak) {
            weak->galleryCollectionViewController_->insertGalleryDocument(document);
        }
        if (settled) {
            settled();
        }
    });
    imported.catchError([weak, settled](std::exception_ptr error) {
        log(QStringLiteral("ERROR: ") + describe(error));
        if (weak) {
            // The reason goes to the log; the user is told in words of the application's own.
            weak->showFailureAlert(common::localizedString(QStringLiteral("gallery.import-failure.message")));
        }
        if (settled) {
            settled();
        }
    });
}

} // namespace gallery_view
