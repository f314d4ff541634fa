#pragma once

#include <Model/CompositionDocument.hpp>
#include <Model/GalleryDocument.hpp>

#include <platform/async/Promise.hpp>

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace common {
class NotificationCenter;
}

namespace composer_view {

// What writing the open project needs of the store, the thumbnail renderer and the notification centre.
struct ProjectSavingServices {
    // Writes the document; throws when that fails.
    std::function<void(const model::CompositionDocument&)> writeDocument;
    // The project's gallery entry, none when it has none; throws when the store cannot be read.
    std::function<std::optional<model::GalleryDocument>(const model::CompositionDocument&)> galleryDocument;
    // Writes the gallery entry (unsaved); throws when that fails.
    std::function<void(const model::GalleryDocument&)> writeGalleryDocument;
    // Commits the named store; false when that failed.
    std::function<bool(const QString&)> saveStore;
    // Deletes a temporary store; throws when that fails.
    std::function<void(const QString&)> removeStore;
    // Drops the named store's unsaved changes, so that its records read as last saved.
    std::function<void(const QString&)> discardChanges;
    // The gallery's picture of the project.
    std::function<platform::async::Promise<QByteArray>(const model::CompositionDocument&)> makeThumbnailData;
    common::NotificationCenter* notificationCenter = nullptr;

    // The members left absent filled with the application's: the shared store, the project thumbnail over the
    // thumbnail cache, the default centre.
    [[nodiscard]] ProjectSavingServices resolved() const;
};

// The picture a project gets when its own cannot be made; throws ComposerException(defaultProjectThumbnailNotFound)
// without it.
[[nodiscard]] QByteArray blankProjectThumbnailData();

// Writes the project, its gallery picture and the store. When `postsNotifications`, the gallery hears of the edit and
// of the new picture once the store is saved. Settles when everything is done: with the text of the failure when
// the project could not be written or the store not saved (nothing is then posted), else with none. A picture that
// cannot be made or stored is logged and otherwise ignored.
[[nodiscard]] platform::async::Promise<std::optional<QString>> saveProject(const model::CompositionDocument& document,
    const QString& storeIdentifier, bool postsNotifications, const ProjectSavingServices& services);

} // namespace composer_view
