#include <ComposerView/ChooserTableViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <PropLibraryView/PropLibraryViewController.hpp>
#include <SampleProjects/SampleProjects.hpp>

#include <platform/files/StandardFolders.hpp>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>

namespace composer_view {

namespace {

// A bundled resource as a file that media readers open: built-in resources are copied out once.
std::optional<QString> sampleResourceFile(const QString& name)
{
    const std::optional<QUrl> url = sample_projects::SampleProjects::url(name, std::nullopt);
    if (!url) {
        return std::nullopt;
    }
    if (url->isLocalFile()) {
        return url->toLocalFile();
    }
    QString folder;
    try {
        folder = QDir(platform::files::temporaryFolder()).filePath(QStringLiteral("TutorialAssets"));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const QString copy = QDir(folder).filePath(name);
    if (QFileInfo::exists(copy)) {
        return copy;
    }
    const QString partial = copy + QStringLiteral(".partial");
    QFile::remove(partial);
    if (!QDir().mkpath(folder) || !QFile::copy(QLatin1Char(':') + url->path(), partial)
        || !QFile::rename(partial, copy)) {
        QFile::remove(partial);
        return std::nullopt;
    }
    return copy;
}

} // namespace

std::optional<QString> chooseDocumentFile(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Open a File"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

QString ChooserEnvironment::standardTemporaryFolder()
{
    try {
        return platform::files::temporaryFolder();
    } catch (const std::exception&) {
        return QDir::temp().filePath(QStringLiteral("plumo3"));
    }
}

ChooserEnvironment ChooserEnvironment::standard()
{
    ChooserEnvironment environment;
    environment.photoLibraryAccess = photo_library_views::PhotoLibraryAccess::standard();
    environment.hidePropLibrary = [] { return app_settings::AppSettings::shared().hidePropLibrary(); };
    environment.makeAppGroupManager = [] { return AppGroupManager::make(); };
    environment.resourceFile = sampleResourceFile;
    environment.chooseDocument = chooseDocumentFile;
    environment.temporaryFolder = standardTemporaryFolder();
    // This desktop grants the photo library by its folders: "Go to Settings" shows them.
    environment.openPhotoLibrarySettings = [] {
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)));
    };
    environment.makePropLibrary = [](AddAssetSubject subject, ChooserCloseCallback closeCallback) {
        return std::make_shared<prop_library_view::PropLibraryViewController>(
            std::move(subject), std::move(closeCallback));
    };
    return environment;
}

} // namespace composer_view
