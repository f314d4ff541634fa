#pragma once

#include <Corvale/PackageServices.hpp>

#include <Model/ElementDocument.hpp>
#include <Model/GalleryDocument.hpp>

#include <platform/async/Promise.hpp>

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Projects leave the application as packages (a zip archive of the keyed-archive document, its media, masks and
// thumbnail, first word "ZQcy") or as JSON archives, and come back from packages as new projects.
namespace corvale {

// The package of a project or drawing-sequence document, in a fresh folder of its own inside the services'
// temporary folder; the caller removes that folder (the file's parent) once done with the file. A failed export
// removes it itself. Rejected with CorvaleExportException or the error of the store, the photo library, the
// remux, archiving or the zip writer. Runs on a background queue; the main queue must not wait for it.
[[nodiscard]] platform::async::Promise<QString> exportProjectPackage(const PackageServices& services,
    std::shared_ptr<const model::ElementDocument> document, std::optional<QByteArray> thumbnailData);

// The same project as a plain zip archive holding "document.json" instead of a keyed archive. Rejected with
// CloudKitExportException, CorvaleExportException(localIdentifierNotFound) or the errors above.
[[nodiscard]] platform::async::Promise<QString> exportJSONArchive(const PackageServices& services,
    std::shared_ptr<const model::ElementDocument> document, std::optional<QByteArray> thumbnailData);

// Reads the package at the path into a new project in the main store and gives its gallery record. The file is
// only read. Rejected with CorvaleImportException or the error of the zip reader, unarchiving or the store;
// a failed import leaves no files it made behind.
[[nodiscard]] platform::async::Promise<model::GalleryDocument> importProjectPackage(
    const PackageServices& services, const QString& path);

} // namespace corvale
