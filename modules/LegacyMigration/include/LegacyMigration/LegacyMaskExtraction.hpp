#pragma once

#include <Common/Directories.hpp>

#include <QString>
#include <QTransform>
#include <QUuid>

namespace legacy_migration {

// Writes the layer's mask file from an earlier mask image: turned by the element transform as the earlier
// generation turned its frames (y up), transparent parts made white. An older mask file of the layer goes first.
// Throws LegacyConversionException (nilMaskURL, nilMaskImage, maskConversionFailed) or the file error.
void extractMask(const QString& maskPath, const QUuid& layerId, const QTransform& elementTransform,
    const common::Directories& directories);

} // namespace legacy_migration
