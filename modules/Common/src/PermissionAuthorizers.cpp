#include <Common/PermissionAuthorizers.hpp>

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace common {

DeviceMediaAuthorizer::DeviceMediaAuthorizer(std::shared_ptr<const CaptureDeviceInventory> inventory)
    : inventory_(std::move(inventory))
{
}

MediaAuthorizationStatus DeviceMediaAuthorizer::authorizationStatus(MediaType type) const
{
    const bool present = type == MediaType::video ? inventory_->hasCamera() : inventory_->hasMicrophone();
    return present ? MediaAuthorizationStatus::authorized : MediaAuthorizationStatus::restricted;
}

void DeviceMediaAuthorizer::requestAccess(MediaType type, std::function<void(bool granted)> answer)
{
    answer(authorizationStatus(type) == MediaAuthorizationStatus::authorized);
}

FolderPhotoLibraryAuthorizer::FolderPhotoLibraryAuthorizer(QStringList folders)
    : folders_(std::move(folders))
{
}

std::shared_ptr<FolderPhotoLibraryAuthorizer> FolderPhotoLibraryAuthorizer::standard()
{
    return std::make_shared<FolderPhotoLibraryAuthorizer>(
        QStringList { QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
            QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) });
}

PhotoLibraryAuthorizationStatus FolderPhotoLibraryAuthorizer::authorizationStatus() const
{
    const bool readable = std::any_of(folders_.begin(), folders_.end(), [](const QString& folder) {
        const QFileInfo info(folder);
        return !folder.isEmpty() && info.isDir() && info.isReadable();
    });
    return readable ? PhotoLibraryAuthorizationStatus::authorized : PhotoLibraryAuthorizationStatus::restricted;
}

void FolderPhotoLibraryAuthorizer::requestAuthorization(std::function<void(PhotoLibraryAuthorizationStatus)> answer)
{
    answer(authorizationStatus());
}

} // namespace common
