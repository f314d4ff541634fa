#include "LegacyMediaFiles.hpp"

#include <LegacyMigration/LegacyConversionError.hpp>

#include <platform/files/CheckedPath.hpp>
#include <platform/files/FilesError.hpp>

#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace legacy_migration::detail {

namespace {

const QString& requireDirectory(const std::optional<QString>& fileDirectory)
{
    if (!fileDirectory) {
        throw LegacyConversionException(LegacyConversionError::nilFileDirectoryURL);
    }
    return *fileDirectory;
}

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

// Written beside the destination, then renamed, so that a half copy never carries the media's name.
void copyInto(const QString& path, const QString& destination)
{
    const QString partial = destination + QStringLiteral(".partial");
    std::error_code error;
    std::filesystem::copy_file(fsPath(path), fsPath(partial), error);
    if (!error && std::filesystem::exists(fsPath(destination))) {
        error = std::make_error_code(std::errc::file_exists);
    }
    if (!error) {
        std::filesystem::rename(fsPath(partial), fsPath(destination), error);
    }
    if (error) {
        std::filesystem::remove(fsPath(partial), error);
        throw platform::files::FilesException(platform::files::FilesError::createFailed, destination);
    }
}

} // namespace

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString fileInDirectory(const std::optional<QString>& fileDirectory, const QString& relativePath)
{
    return platform::files::checkedJoin(
        requireDirectory(fileDirectory), relativePath, platform::files::NameKind::relativePath);
}

QString fileOfAssetURL(const std::optional<QString>& fileDirectory, const QUrl& assetURL)
{
    if (!assetURL.isLocalFile()) {
        throw LegacyConversionException(LegacyConversionError::unrecognizedAssetURL);
    }
    return platform::files::checkedJoin(requireDirectory(fileDirectory), QFileInfo(assetURL.path()).fileName());
}

QString linkAsset(const QString& path, const QUuid& elementId, const common::Directories& directories)
{
    const QString fileName = QFileInfo(path).fileName();
    if (fileName.isEmpty()) {
        throw LegacyConversionException(LegacyConversionError::emptyFilename);
    }
    directories.notePendingMedia(common::PendingMediaKind::assetFolder, uuidText(elementId));
    const auto destination = directories.assetsDirectoryURL(uuidText(elementId), fileName, true);
    if (!destination) {
        throw LegacyConversionException(LegacyConversionError::nilURL);
    }
    const QString destinationPath = destination->toLocalFile();
    std::error_code error;
    std::filesystem::create_hard_link(fsPath(path), fsPath(destinationPath), error);
    if (error == std::errc::cross_device_link) {
        copyInto(path, destinationPath);
    } else if (error) {
        throw platform::files::FilesException(platform::files::FilesError::createFailed, destinationPath);
    }
    return fileName;
}

QString assetPath(const QUuid& elementId, const QString& fileName, const common::Directories& directories)
{
    const auto url = directories.assetsDirectoryURL(uuidText(elementId), fileName, false);
    if (!url) {
        throw LegacyConversionException(LegacyConversionError::nilURL);
    }
    return url->toLocalFile();
}

} // namespace legacy_migration::detail
