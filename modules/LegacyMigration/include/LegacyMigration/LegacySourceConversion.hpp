#pragma once

#include <LegacyMigration/LegacyConversionContext.hpp>

#include <LegacyModel/LegacySourceModel.hpp>

#include <Model/ComposableElementWrapper.hpp>

#include <QRectF>
#include <QSizeF>

namespace legacy_migration {

struct ConvertedSource {
    model::ComposableElementWrapper element;
    // In the element's own coordinates.
    QRectF bounds;
};

// Finds or brings the source's media and makes its element. Media named by the earlier generation is looked up
// by extracted file name, photo identifier, relative path inside the file directory, then by the last component
// of a file URL inside the file directory; found files are hard-linked (copied across file systems) into the
// element's assets folder, and the element's locator goes into the context's map. Throws
// LegacyConversionException, or the file, media and document readers' errors; nothing is entered then.
[[nodiscard]] ConvertedSource convertSource(
    const legacy_model::LegacySourceModel& source, QSizeF videoSize, LegacyConversionContext& context);

} // namespace legacy_migration
