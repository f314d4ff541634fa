#pragma once

#include <Model/GalleryDocument.hpp>
#include <QUuid>

namespace codable {
class ElementKindDispatch;
}
namespace common {
class Directories;
}
namespace persistent_store {
class PersistentStore;
}

namespace gallery_view {

// What copying a stored project works with.
struct DuplicationServices {
    persistent_store::PersistentStore& store;
    const common::Directories& directories;
    // Workers of the loaded source and of the copy.
    const codable::ElementKindDispatch& dispatch;
};

// Stores an independent copy of the project in the main store and gives its gallery entry: new ids throughout,
// the same title, tags and picture; media reused through their locators, mask files hard-linked under the new
// layer ids (nested layers included), drawing data taken over from the source. Throws
// DamagedProjectException for a source that cannot be read, GalleryDocumentDuplicateException,
// std::filesystem::filesystem_error of the mask links, or the store's errors;
// nothing is stored then (links already made are left to the store's mask clean-up). Main thread.
[[nodiscard]] model::GalleryDocument duplicateProject(
    const model::GalleryDocument& source, const DuplicationServices& services);

// Makes the mask file of the new layer a hard link of the old layer's, replacing a file already there. Throws
// GalleryDocumentDuplicateException (oldMaskURLNotFound, newMaskURLNotFound) or std::filesystem::filesystem_error
// (no source file, a failed removal or link).
void linkMaskFile(const QUuid& oldLayerId, const QUuid& newLayerId, const common::Directories& directories);

} // namespace gallery_view
