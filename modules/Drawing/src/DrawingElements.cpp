#include "Drawing/DrawingElements.hpp"

#include "Drawing/LegacyArchiveClassNames.hpp"

#include <Graphics/DrawingElementSerializer.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <Common/DebugLog.hpp>

#include <exception>

namespace drawing {

DrawingGraphicsSource sharedStoreGraphicsSource()
{
    return [](const model::PersistentStoreId& drawingId) {
        return persistent_store::PersistentStore::shared().drawingGraphicsData(drawingId);
    };
}

std::vector<graphics::DrawingElementPointer> drawingElements(const model::Drawing& drawing)
{
    std::vector<graphics::DrawingElementPointer> elements;
    if (!drawing.elements) {
        return elements;
    }
    elements.reserve(drawing.elements->size());
    for (const auto& wrapper : *drawing.elements) {
        elements.push_back(graphics::drawingElement(wrapper));
    }
    return elements;
}

std::vector<model::Shape> shapes(const model::Drawing& drawing)
{
    std::vector<model::Shape> result;
    for (const auto& element : drawingElements(drawing)) {
        auto elementShapes = element->shapes();
        result.insert(result.end(), std::make_move_iterator(elementShapes.begin()),
            std::make_move_iterator(elementShapes.end()));
    }
    return result;
}

void drawDrawingElements(
    QPainter& painter, const QTransform& transform, const std::vector<graphics::DrawingElementPointer>& elements)
{
    drawDrawingElementSlice(painter, transform, elements);
}

void drawDrawingElementSlice(
    QPainter& painter, const QTransform& transform, std::span<const graphics::DrawingElementPointer> elements)
{
    painter.setTransform(transform, true);
    for (const auto& element : elements) {
        element->draw(painter);
    }
}

model::Drawing loadingElements(const model::Drawing& drawing, const DrawingGraphicsSource& source)
{
    if (drawing.elements) {
        return drawing;
    }
    core_data_model::DrawingGraphicsData graphicsData;
    try {
        graphicsData = source(*drawing.persistentStoreId);
    } catch (const std::exception& error) {
        common::debugLog(common::DLogWarningLevel::error, QString::fromUtf8(error.what()));
        return drawing;
    }
    model::Drawing loaded = drawing;
    if (!graphicsData.shapesData) {
        loaded.elements.emplace();
        return loaded;
    }
    loaded.elements = unarchivedElements(graphicsData);
    return loaded;
}

model::Drawing loadingElements(const model::Drawing& drawing)
{
    return loadingElements(drawing, sharedStoreGraphicsSource());
}

std::optional<std::vector<model::DrawingElementWrapper>> unarchivedElements(
    const core_data_model::DrawingGraphicsData& graphicsData)
{
    registerLegacyArchiveClassNames();
    if (!graphicsData.shapesData) {
        return std::nullopt;
    }
    try {
        return graphics::DrawingElementSerializer::unarchivedElements(*graphicsData.shapesData);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace drawing
