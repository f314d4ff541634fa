#pragma once

#include <CoreDataModel/DrawingData.hpp>
#include <Graphics/DrawingElement.hpp>
#include <Model/Drawing.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <Model/PersistentStoreId.hpp>
#include <Model/Shape.hpp>

#include <QPainter>
#include <QTransform>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace drawing {

// Reads a stored drawing's graphics data; throws the store's error when it cannot.
using DrawingGraphicsSource
    = std::function<core_data_model::DrawingGraphicsData(const model::PersistentStoreId& drawingId)>;

// The shared persistent store's graphics data.
[[nodiscard]] DrawingGraphicsSource sharedStoreGraphicsSource();

// Each wrapper opened to its shape or group, in order; empty when the elements are not loaded.
[[nodiscard]] std::vector<graphics::DrawingElementPointer> drawingElements(const model::Drawing& drawing);
// Every element's shapes in drawing order, groups flattened.
[[nodiscard]] std::vector<model::Shape> shapes(const model::Drawing& drawing);

// Concatenates the transform to the painter's and draws the elements in order, later ones on top. The state is
// not saved: the transform stays concatenated afterwards.
void drawDrawingElements(
    QPainter& painter, const QTransform& transform, const std::vector<graphics::DrawingElementPointer>& elements);
void drawDrawingElementSlice(
    QPainter& painter, const QTransform& transform, std::span<const graphics::DrawingElementPointer> elements);

// The drawing with its elements read from the store when it carries none. Stored graphics without shape data
// load as an empty drawing. A store error (logged) or shape data that cannot be decoded leaves the elements
// absent, so that nothing treats the unreadable drawing as empty and saves it over the stored one.
[[nodiscard]] model::Drawing loadingElements(const model::Drawing& drawing, const DrawingGraphicsSource& source);
[[nodiscard]] model::Drawing loadingElements(const model::Drawing& drawing);

// The elements decoded from the shape data; nothing without data, for a damaged archive or an object that is
// no element. Older class names are mapped first.
[[nodiscard]] std::optional<std::vector<model::DrawingElementWrapper>> unarchivedElements(
    const core_data_model::DrawingGraphicsData& graphicsData);

} // namespace drawing
