// Writes stored drawing-element lists as the seed corpus of their fuzz target.
#include "ShapeFixtures.hpp"

#include <Graphics/DrawingElementSerializer.hpp>
#include <platform/testing/SeedWriter.hpp>

int main(int argc, char** argv)
{
    using graphics::DrawingElementSerializer;
    using graphics::testing::rectangle;
    using graphics::testing::shapeOf;
    DrawingElementSerializer::registerArchiveClasses();
    model::Symbol inner;
    inner.elements = { shapeOf({ rectangle(5, 5, 1, 1) }) };
    model::Symbol outer;
    outer.elements = { shapeOf({ rectangle(0, 0, 1, 1), rectangle(0.25, 0.25, 0.5, 0.5, false) }), inner };
    model::Shape gradientShape = shapeOf({ rectangle(-3, 2, 40, 10) });
    gradientShape.color = model::Color::gradient(
        { { { Qt::red, 0.0F }, { QColor(0, 0, 255, 128), 1.0F } }, QPointF(0, 0), QPointF(10, 20) });
    const auto list = [](std::vector<model::DrawingElementWrapper> elements) {
        return DrawingElementSerializer::archivedElements(elements);
    };
    return platform::testing::writeSeeds(argc, argv,
        {
            { "empty", list({}) },
            { "one-shape", list({ shapeOf({ rectangle(0, 0, 3, 3) }) }) },
            { "gradient-shape", list({ gradientShape }) },
            { "nested-symbols", list({ outer, model::Symbol {}, shapeOf({ rectangle(1, 1, 2, 2) }) }) },
        });
}
