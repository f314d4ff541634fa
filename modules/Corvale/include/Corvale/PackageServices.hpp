#pragma once

#include <Codable/ElementKindDispatch.hpp>
#include <Common/Directories.hpp>
#include <Model/CompositionDocument.hpp>
#include <Model/GalleryDocument.hpp>
#include <PersistentStore/DrawingRecords.hpp>

#include <platform/async/Promise.hpp>
#include <platform/files/Zip.hpp>
#include <platform/photos/PhotoLibrary.hpp>

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace persistent_store {
class PersistentStore;
}

namespace corvale {

// What an earlier-generation package hands its reader: the open archive, its data entry, the asset map and the
// entries by name (without the map and the data entry).
struct EarlierGenerationPackage {
    std::shared_ptr<platform::files::ZipReader> archive;
    platform::files::ZipEntry dataEntry;
    std::map<QString, QString> assetMap;
    std::map<QString, platform::files::ZipEntry> entries;
};

using EarlierGenerationReader = std::function<platform::async::Promise<model::GalleryDocument>(EarlierGenerationPackage)>;

// Everything the exports and the import work with. The store is used on the main queue only.
struct PackageServices {
    persistent_store::PersistentStore& store;
    const common::Directories& directories;
    // Workers for the elements of earlier-generation documents (converted on the main queue); current packages
    // are read without workers.
    const codable::ElementKindDispatch& dispatch;
    std::shared_ptr<platform::photos::PhotoLibrary> photoLibrary;
    // The sample projects' resource files by name.
    persistent_store::ResourceLocator sampleResource;
    // Each export writes into a fresh folder of its own inside this one.
    QString temporaryFolder;
    // The gallery picture of a project, made on the main queue.
    std::function<platform::async::Promise<QByteArray>(const model::CompositionDocument&)> compositionThumbnail;
    // The reader of earlier-generation packages; without one they are refused.
    EarlierGenerationReader earlierGenerationReader;
};

} // namespace corvale
