#pragma once

#include <Common/PermissionAuthorizers.hpp>

#include <platform/photos/CachingImageManager.hpp>
#include <platform/photos/FolderPhotoLibrary.hpp>

#include <memory>

namespace photo_library_views {

// The photo library the browser works on, who says whether it may be read, and the image manager that serves
// full-size requests. Every screen of one browser shares them.
struct PhotoLibraryAccess {
    std::shared_ptr<platform::photos::FolderPhotoLibrary> library;
    std::shared_ptr<const common::PhotoLibraryAuthorizer> authorizer;
    std::shared_ptr<platform::photos::ImageManager> defaultManager;

    // The user's Pictures and Videos folders.
    [[nodiscard]] static PhotoLibraryAccess standard();
    [[nodiscard]] bool isAuthorized() const
    {
        return authorizer && authorizer->authorizationStatus() == common::PhotoLibraryAuthorizationStatus::authorized;
    }
};

} // namespace photo_library_views
