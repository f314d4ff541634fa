#pragma once

#include <Corvale/PackageServices.hpp>

#include <platform/files/Zip.hpp>

#include <QString>

#include <map>
#include <memory>

namespace corvale {

// A package opened for import: the archive, the data entry that decides the reader, the asset map, and every
// other entry by name.
struct OpenedPackage {
    std::shared_ptr<platform::files::ZipReader> archive;
    QString dataEntryName;
    platform::files::ZipEntry dataEntry;
    std::map<QString, QString> assetMap;
    std::map<QString, platform::files::ZipEntry> entries;
};

// Opens the package at the path. A ".plumo-cy" file whose first word is the package signature is read as the
// zip archive it was (the file itself is only read). Throws CorvaleImportException (createArchiveFailed,
// dataEntryNotFound, packageRejected, also for two entries of one name), the file system's error when the file
// cannot be read, and the errors of reading and unarchiving "map.data".
[[nodiscard]] OpenedPackage openPackage(const QString& path);

// Reads a package whose data entry is "zqcy2.data" or "zqcy3.data" into a new project. Runs on the calling
// (background) thread up to the store insert, which it waits for on the main queue; the thumbnail step runs on
// the main queue. Throws before the insert; the promise carries later failures.
[[nodiscard]] platform::async::Promise<model::GalleryDocument> importCurrentPackage(
    const PackageServices& services, const OpenedPackage& package);

} // namespace corvale
