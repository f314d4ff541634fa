// Writes stored drawing-element lists as the seed corpus of their fuzz target.
#include "ShapeFixtures.hpp"

#include <Graphics/DrawingElementSerializer.hpp>
#include <platform/testing/SeedWriter.hpp>

#include <limits>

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
    // What a copy of drawing elements writes: a selection in index order, and one with a point that is not a number.
    model::Shape notANumber = shapeOf({ rectangle(0, 0, 2, 2) });
    notANumber.paths[0].nodes[0].point.x = std::numeric_limits<float>::quiet_NaN();
    const auto list = [](std::vector<model::DrawingElementWrapper> elements) {
        return DrawingElementSerializer::archivedElements(elements);
    };
    return platform::testing::writeSeeds(argc, argv,
        {
            { "empty", list({}) },
            { "one-shape", list({ shapeOf({ rectangle(0, 0, 3, 3) }) }) },
            { "gradient-shape", list({ gradientShape }) },
            { "copied-selection", list({ shapeOf({ rectangle(0, 0, 3, 3) }), outer }) },
            { "copied-non-finite-point", list({ notANumber }) },
            { "nested-symbols", list({ outer, model::Symbol {}, shapeOf({ rectangle(1, 1, 2, 2) }) }) },
        });
}
