#pragma once

#include <Drawing/DrawingElements.hpp>
#include <Drawing/DrawingVersionManager.hpp>

#include <Graphics/DrawingElementSerializer.hpp>

#include <Model/Drawing.hpp>
#include <Model/DrawingElementWrapper.hpp>

#include "ShapeFixtures.hpp"

#include <QColor>
#include <QUuid>

#include <stdexcept>
#include <vector>

namespace drawing_test {

inline model::Shape square(double x, double y, double side, QColor color = Qt::red)
{
    model::Shape shape;
    shape.paths = { graphics::testing::rectangle(x, y, side, side) };
    shape.color = model::Color::solid(color);
    return shape;
}

inline model::Shape rect(double x, double y, double width, double height, QColor color = Qt::red)
{
    model::Shape shape;
    shape.paths = { graphics::testing::rectangle(x, y, width, height) };
    shape.color = model::Color::solid(color);
    return shape;
}

inline model::Drawing drawingOf(std::optional<std::vector<model::DrawingElementWrapper>> elements, std::int32_t version = 0)
{
    return model::Drawing(QUuid::createUuid(), QRectF(), std::move(elements), version);
}

// A store that answers with fixed graphics data, or throws, and counts its reads.
struct FakeGraphicsSource {
    std::optional<core_data_model::DrawingGraphicsData> data;
    int reads = 0;

    drawing::DrawingGraphicsSource source()
    {
        return [this](const model::PersistentStoreId&) {
            ++reads;
            if (!data) {
                throw std::runtime_error("no such drawing");
            }
            return *data;
        };
    }
};

inline core_data_model::DrawingGraphicsData storedElements(const std::vector<model::DrawingElementWrapper>& elements)
{
    core_data_model::DrawingGraphicsData data;
    data.shapesData = graphics::DrawingElementSerializer::archivedElements(elements);
    return data;
}

} // namespace drawing_test
