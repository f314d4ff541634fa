#include <Model/DrawingElementWrapper.hpp>
#include <Model/Shape.hpp>
#include <Model/Symbol.hpp>

#include <platform/hashing/Hasher.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace model {
namespace {

using platform::hashing::hashOf;

Path square(float size)
{
    return { { { { 0, 0 }, {}, {} }, { { size, 0 }, {}, {} }, { { size, size }, {}, {} }, { { 0, size }, {}, {} } },
        true };
}

Shape redSquare()
{
    return { { square(1) }, Color::solid(QColor(Qt::red)), {} };
}

TEST(Shape, ShapeInfoTakesNoPart)
{
    Shape analysed = redSquare();
    analysed.shapeInfo = std::make_shared<int>(42);
    EXPECT_EQ(analysed, redSquare());
    EXPECT_EQ(hashOf(analysed), hashOf(redSquare()));
}

TEST(Shape, PathsAndColourTakePart)
{
    Shape other = redSquare();
    other.color = Color::solid(QColor(Qt::blue));
    EXPECT_NE(other, redSquare());
    EXPECT_NE(hashOf(other), hashOf(redSquare()));

    const Shape two { { square(1), square(2) }, Color::clear(), {} };
    const Shape swapped { { square(2), square(1) }, Color::clear(), {} };
    EXPECT_NE(two, swapped);
    EXPECT_NE(hashOf(two), hashOf(swapped));
}

TEST(Shape, SymbolsCompareTheirElementTrees)
{
    const DrawingElementWrapper shape(redSquare());
    const Symbol holdingShape { { shape } };
    const Symbol holdingSymbol { { DrawingElementWrapper(holdingShape) } };

    EXPECT_NE(DrawingElementWrapper(holdingShape), shape);
    EXPECT_NE(holdingShape, holdingSymbol);
    EXPECT_NE(hashOf(holdingShape), hashOf(holdingSymbol));
    EXPECT_EQ(holdingSymbol, (Symbol { { DrawingElementWrapper(Symbol { { DrawingElementWrapper(redSquare()) } }) } }));
    EXPECT_EQ(hashOf(holdingSymbol),
        hashOf(Symbol { { DrawingElementWrapper(Symbol { { DrawingElementWrapper(redSquare()) } }) } }));
    EXPECT_EQ(Symbol {}, Symbol {});

    const Shape blue { { square(1) }, Color::solid(QColor(Qt::blue)), {} };
    const Symbol ordered { { shape, DrawingElementWrapper(blue) } };
    const Symbol reversed { { DrawingElementWrapper(blue), shape } };
    EXPECT_NE(ordered, reversed);
}

} // namespace
} // namespace model
