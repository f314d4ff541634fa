#pragma once

#include <LegacyMigration/LegacyConversionContext.hpp>

#include <LegacyModel/LegacyProjectModels.hpp>

#include <Model/CompositionDocument.hpp>
#include <Model/GalleryDocument.hpp>

namespace legacy_migration {

struct ConvertedLegacyProject {
    model::GalleryDocument galleryDocument;
    model::CompositionDocument compositionDocument;
};

// One earlier project as a gallery entry and a project: every source its own layer on its earlier layer's index,
// in start order; a source that does not convert is left out. Throws LegacyConversionException: nilCompositor,
// or invalidCMTime when some source's end is no number.
[[nodiscard]] ConvertedLegacyProject convertLegacyDocument(
    const legacy_model::LegacyCompositorDocumentModel& project, LegacyConversionContext& context);

// The canvas of a converted project: 1024 wide, as high as the earlier frame's proportions give.
[[nodiscard]] QRectF legacyCanvasFrame(QSizeF videoSize);

} // namespace legacy_migration
