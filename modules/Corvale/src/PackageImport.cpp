#include "Background.hpp"
#include "OpenedPackage.hpp"
#include "PackageArchives.hpp"
#include "PackageNames.hpp"

#include <Corvale/CorvaleErrors.hpp>
#include <Corvale/ProjectPackages.hpp>

#include <Common/Constants.hpp>

#include <platform/files/FilesError.hpp>

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace corvale {

namespace {

using platform::files::ZipEntry;
using platform::files::ZipError;
using platform::files::ZipException;

constexpr std::array<char, 4> zipSignature { 0x50, 0x4B, 0x03, 0x04 };
constexpr std::array<char, 4> packageSignature { 0x79, 0x63, 0x51, 0x5A };

// The first four bytes of the file, read without ever opening it for writing; fewer when it is shorter.
QByteArray firstBytes(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        throw std::system_error(errno, std::generic_category(), path.toStdString());
    }
    char bytes[4];
    ssize_t got = 0;
    do {
        got = ::pread(descriptor, bytes, sizeof(bytes), 0);
    } while (got < 0 && errno == EINTR);
    const int error = errno;
    ::close(descriptor);
    if (got < 0) {
        throw std::system_error(error, std::generic_category(), path.toStdString());
    }
    return QByteArray(bytes, static_cast<qsizetype>(got));
}

bool isRefusal(ZipError error)
{
    return error == ZipError::limitExceeded || error == ZipError::unsupportedMethod || error == ZipError::encrypted;
}

std::shared_ptr<platform::files::ZipReader> openArchive(const QString& path)
{
    platform::files::ZipReadOptions options;
    if (QFileInfo(path).suffix() == QLatin1String(common::Constants::projectPackageExtension)
        && firstBytes(path) == QByteArray(packageSignature.data(), 4)) {
        // The signature is put back in memory only: the picked file may be read-only and stays as it is.
        options.firstWord = zipSignature;
    }
    try {
        return std::make_shared<platform::files::ZipReader>(path, options);
    } catch (const ZipException& error) {
        if (error.code() == ZipError::limitExceeded) {
            throw CorvaleImportException(CorvaleImportError::packageRejected, error.what());
        }
        throw CorvaleImportException(CorvaleImportError::createArchiveFailed, error.what());
    }
}

// Every entry but the map and the data entries under the name without its extension; two entries of one such
// name ("<uuid>.jpg" and "<uuid>.png") are refused.
std::map<QString, QString> builtAssetMap(const std::map<QString, ZipEntry>& entries)
{
    std::map<QString, QString> map;
    for (const auto& [name, entry] : entries) {
        if (name == names::earlierGenerationEntry || name == names::compositionEntry
            || name == names::drawingSequenceEntry) {
            continue;
        }
        const QString extension = names::pathExtension(name);
        const QString key = extension.isEmpty() && !name.endsWith(QLatin1Char('.'))
            ? name
            : name.left(name.size() - extension.size() - 1);
        // Which of the two is meant cannot be told.
        if (const auto [taken, added] = map.emplace(key, name); !added) {
            throw CorvaleImportException(CorvaleImportError::packageRejected,
                "entries " + taken->second.toStdString() + " and " + name.toStdString() + " for one item");
        }
    }
    return map;
}

} // namespace

OpenedPackage openPackage(const QString& path)
{
    OpenedPackage package;
    package.archive = openArchive(path);
    for (const ZipEntry& entry : package.archive->entries()) {
        // Which of two entries of one name is meant cannot be told.
        if (!package.entries.emplace(entry.name, entry).second) {
            throw CorvaleImportException(
                CorvaleImportError::packageRejected, "two entries named " + entry.name.toStdString());
        }
    }

    std::optional<std::map<QString, QString>> assetMap;
    if (const auto map = package.entries.find(names::mapEntry); map != package.entries.end()) {
        const ZipEntry entry = map->second;
        package.entries.erase(map);
        assetMap = package_archives::stringMap(package.archive->readAll(entry));
    }
    package.assetMap = assetMap ? *assetMap : builtAssetMap(package.entries);

    for (const QString& name : { names::drawingSequenceEntry, names::compositionEntry, names::earlierGenerationEntry }) {
        if (const auto found = package.entries.find(name); found != package.entries.end()) {
            package.dataEntryName = name;
            package.dataEntry = found->second;
            package.entries.erase(found);
            return package;
        }
    }
    throw CorvaleImportException(CorvaleImportError::dataEntryNotFound);
}

platform::async::Promise<model::GalleryDocument> importProjectPackage(
    const PackageServices& services, const QString& path)
{
    auto [promise, resolver] = platform::async::Promise<model::GalleryDocument>::pending();
    platform::async::globalQueue().async([services, path, resolver = resolver] {
        try {
            const OpenedPackage package = openPackage(path);
            if (package.dataEntryName != names::earlierGenerationEntry) {
                resolver.resolve(importCurrentPackage(services, package));
            } else if (services.earlierGenerationReader) {
                resolver.resolve(services.earlierGenerationReader(
                    EarlierGenerationPackage { package.archive, package.dataEntry, package.assetMap, package.entries }));
            } else {
                throw CorvaleImportException(CorvaleImportError::nilLegacyCompositorDocument);
            }
        } catch (const ZipException& error) {
            resolver.reject(isRefusal(error.code())
                    ? std::make_exception_ptr(CorvaleImportException(CorvaleImportError::packageRejected, error.what()))
                    : std::current_exception());
        } catch (const platform::files::FilesException& error) {
            // Only names from the package reach the checked join.
            resolver.reject(
                std::make_exception_ptr(CorvaleImportException(CorvaleImportError::packageRejected, error.what())));
        } catch (...) {
            resolver.reject(std::current_exception());
        }
    });
    return promise;
}

} // namespace corvale
