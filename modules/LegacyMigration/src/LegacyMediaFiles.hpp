#pragma once

#include <LegacyMigration/LegacyConversionContext.hpp>

#include <LegacyModel/LegacySourceModel.hpp>

#include <QString>
#include <QUuid>

#include <optional>

namespace legacy_migration::detail {

// The canonical text of an element id, as asset folders are named.
[[nodiscard]] QString uuidText(const QUuid& id);

// An earlier file inside the file directory: a relative path through the checked join, or the last component of
// a file URL. Throws LegacyConversionException (nilFileDirectoryURL, unrecognizedAssetURL) or FilesException.
[[nodiscard]] QString fileInDirectory(const std::optional<QString>& fileDirectory, const QString& relativePath);
[[nodiscard]] QString fileOfAssetURL(const std::optional<QString>& fileDirectory, const QUrl& assetURL);

// Links the file into the element's assets folder (a copy across file systems) and returns the file name.
// Throws LegacyConversionException (emptyFilename, nilURL) or FilesException.
QString linkAsset(const QString& path, const QUuid& elementId, const common::Directories& directories);

// The file of an element's media in its assets folder; throws LegacyConversionException(nilURL).
[[nodiscard]] QString assetPath(
    const QUuid& elementId, const QString& fileName, const common::Directories& directories);

} // namespace legacy_migration::detail
