#pragma once

#include <Drawing/DrawingElements.hpp>
#include <Drawing/DrawingThumbnailCache.hpp>

#include <PersistentStore/DrawingRecords.hpp>
#include <Worker/DrawingLoadable.hpp>

#include <CoreDataModel/DrawingData.hpp>
#include <Model/Drawing.hpp>

#include <platform/errors/CodedException.hpp>

#include <QUuid>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace drawing {

// The drawing editor's loadables by drawing id.
using DrawingLoadableMap = std::map<QUuid, std::shared_ptr<worker::DrawingLoadable>>;

// The two stored records of a drawing: its archived elements, a fresh thumbnail (PNG) and its version unchanged;
// and the merged triangles of its shapes, taken from the loadable's cache when the map gives the drawing one
// (missing shapes are tessellated and cached there), else tessellated directly. Absent elements count as
// empty; an archiving failure is logged and leaves the shape data absent.
[[nodiscard]] std::pair<core_data_model::DrawingGraphicsData, core_data_model::DrawingRenderingData>
makeDrawingStoreData(const model::Drawing& drawing, const DrawingLoadableMap* drawingLoadableMap,
    DrawingThumbnailCache& thumbnails);
[[nodiscard]] std::pair<core_data_model::DrawingGraphicsData, core_data_model::DrawingRenderingData>
makeDrawingStoreData(const model::Drawing& drawing, const DrawingLoadableMap* drawingLoadableMap);

enum class DrawingStoreDataError {
    // The drawing's elements could not be read from the store.
    elementsNotLoaded,
    // The elements could not be archived.
    archivingFailed,
};

[[nodiscard]] std::string describe(DrawingStoreDataError error);

using DrawingStoreDataException = platform::errors::CodedException<DrawingStoreDataError>;

// The store's data provider over the given source and thumbnails: loads absent elements first, and throws
// rather than store a drawing it could not read or archive, so that the store rolls back instead of writing an
// empty drawing.
[[nodiscard]] persistent_store::DrawingStoreDataProvider makeDrawingStoreDataProvider(
    DrawingGraphicsSource source, DrawingThumbnailCache& thumbnails);
// Over the shared store and thumbnail cache; made once.
[[nodiscard]] const persistent_store::DrawingStoreDataProvider& drawingStoreDataProvider();

} // namespace drawing
