#pragma once

#include <QStringList>

#include <functional>
#include <memory>

namespace common {

enum class MediaType {
    video,
    audio,
};

enum class MediaAuthorizationStatus {
    notDetermined,
    restricted,
    denied,
    authorized,
};

enum class PhotoLibraryAuthorizationStatus {
    notDetermined,
    restricted,
    denied,
    authorized,
    limited,
};

// The authority that grants camera and microphone use. Answers may arrive on any thread.
class MediaAuthorizer {
public:
    virtual ~MediaAuthorizer() = default;
    [[nodiscard]] virtual MediaAuthorizationStatus authorizationStatus(MediaType type) const = 0;
    // Asks the user (or the system) once; the answer is whether access was granted.
    virtual void requestAccess(MediaType type, std::function<void(bool granted)> answer) = 0;
};

// The authority that grants reading the photo library. Answers may arrive on any thread.
class PhotoLibraryAuthorizer {
public:
    virtual ~PhotoLibraryAuthorizer() = default;
    [[nodiscard]] virtual PhotoLibraryAuthorizationStatus authorizationStatus() const = 0;
    virtual void requestAuthorization(std::function<void(PhotoLibraryAuthorizationStatus)> answer) = 0;
};

// Which capture devices the machine has.
class CaptureDeviceInventory {
public:
    virtual ~CaptureDeviceInventory() = default;
    [[nodiscard]] virtual bool hasCamera() const = 0;
    [[nodiscard]] virtual bool hasMicrophone() const = 0;
};

// The machine's cameras and microphones as the multimedia system lists them.
[[nodiscard]] std::shared_ptr<CaptureDeviceInventory> mediaDevicesInventory();

// This desktop has no authorisation service for capture devices: a device that exists may be used, and one
// that does not is restricted, which refuses without an alert.
class DeviceMediaAuthorizer final : public MediaAuthorizer {
public:
    explicit DeviceMediaAuthorizer(std::shared_ptr<const CaptureDeviceInventory> inventory);
    [[nodiscard]] MediaAuthorizationStatus authorizationStatus(MediaType type) const override;
    void requestAccess(MediaType type, std::function<void(bool granted)> answer) override;

private:
    std::shared_ptr<const CaptureDeviceInventory> inventory_;
};

// The photo library is a set of folders; it may be read when one of them exists and is readable, and is
// restricted otherwise. There is no prompt.
class FolderPhotoLibraryAuthorizer final : public PhotoLibraryAuthorizer {
public:
    explicit FolderPhotoLibraryAuthorizer(QStringList folders);
    // The user's Pictures and Videos folders.
    [[nodiscard]] static std::shared_ptr<FolderPhotoLibraryAuthorizer> standard();

    [[nodiscard]] PhotoLibraryAuthorizationStatus authorizationStatus() const override;
    void requestAuthorization(std::function<void(PhotoLibraryAuthorizationStatus)> answer) override;

private:
    QStringList folders_;
};

} // namespace common
