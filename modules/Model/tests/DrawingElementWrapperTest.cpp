#include <Model/DrawingElementWrapper.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace model {
namespace {

using platform::hashing::hashOf;

Path square(float origin)
{
    Path path;
    for (const auto& [x, y] : { std::pair { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f } }) {
        path.nodes.push_back(Node { FloatPoint { origin + x, origin + y }, std::nullopt, std::nullopt });
    }
    path.isClosed = true;
    return path;
}

Shape redShape(std::vector<Path> paths)
{
    return Shape { std::move(paths), Color::solid(QColor(255, 0, 0)), {} };
}

TEST(DrawingElementWrapperTest, ShapeInfoTakesNoPart)
{
    Shape plain = redShape({ square(0) });
    Shape analysed = plain;
    analysed.shapeInfo = std::make_shared<int>(42);
    const DrawingElementWrapper a(plain);
    const DrawingElementWrapper b(analysed);
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashOf(a), hashOf(b));
}

TEST(DrawingElementWrapperTest, PathOrderColourAndCaseDecide)
{
    const DrawingElementWrapper ab(redShape({ square(0), square(5) }));
    const DrawingElementWrapper ba(redShape({ square(5), square(0) }));
    EXPECT_NE(ab, ba);
    EXPECT_NE(hashOf(ab), hashOf(ba));

    const DrawingElementWrapper green(Shape { { square(0), square(5) }, Color::solid(QColor(0, 255, 0)), {} });
    EXPECT_NE(ab, green);

    const DrawingElementWrapper grouped(Symbol { { ab } });
    EXPECT_NE(grouped, ab);
    EXPECT_NE(hashOf(grouped), hashOf(ab));
}

TEST(DrawingElementWrapperTest, SymbolsCompareElementByElementAtAnyDepth)
{
    const DrawingElementWrapper first(redShape({ square(0) }));
    const DrawingElementWrapper second(redShape({ square(3) }));
    const DrawingElementWrapper inOrder(Symbol { { first, DrawingElementWrapper(Symbol { { second } }) } });
    const DrawingElementWrapper sameTree(Symbol { { first, DrawingElementWrapper(Symbol { { second } }) } });
    const DrawingElementWrapper swapped(Symbol { { DrawingElementWrapper(Symbol { { second } }), first } });
    EXPECT_EQ(inOrder, sameTree);
    EXPECT_EQ(hashOf(inOrder), hashOf(sameTree));
    EXPECT_NE(inOrder, swapped);
    EXPECT_EQ(DrawingElementWrapper(Symbol {}), DrawingElementWrapper(Symbol {}));
    EXPECT_EQ(hashOf(DrawingElementWrapper(Symbol {})), hashOf(DrawingElementWrapper(Symbol {})));
}

TEST(DrawingElementWrapperTest, AccessorsGiveOnlyTheHeldPayload)
{
    const DrawingElementWrapper shape(redShape({ square(0) }));
    const DrawingElementWrapper symbol(Symbol { { shape } });
    ASSERT_NE(shape.shape(), nullptr);
    EXPECT_EQ(shape.symbol(), nullptr);
    EXPECT_EQ(shape.kind(), DrawingElementWrapper::Kind::shape);
    ASSERT_NE(symbol.symbol(), nullptr);
    EXPECT_EQ(symbol.shape(), nullptr);
    EXPECT_EQ(symbol.symbol()->elements.size(), 1u);
}

TEST(DrawingElementWrapperTest, CopiesAreDeep)
{
    DrawingElementWrapper original(Symbol { { DrawingElementWrapper(redShape({ square(0) })) } });
    const DrawingElementWrapper copy = original;
    original.symbol()->elements.front().shape()->paths.front().isClosed = false;
    EXPECT_TRUE(copy.symbol()->elements.front().shape()->paths.front().isClosed);
    EXPECT_NE(original, copy);
}

} // namespace
} // namespace model
