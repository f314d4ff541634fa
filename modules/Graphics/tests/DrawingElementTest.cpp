#include <Graphics/ShapeElement.hpp>
#include <Graphics/ShapeOperations.hpp>
#include <Graphics/SymbolElement.hpp>
#include <Model/GradientColor.hpp>

#include "ShapeFixtures.hpp"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace graphics {
namespace {

using testing::polygon;
using testing::rectangle;

const model::Shape& shapeIn(const DrawingElementPointer& element)
{
    const auto* shapeElement = dynamic_cast<const ShapeElement*>(element.get());
    EXPECT_TRUE(shapeElement);
    return shapeElement->shape();
}

TEST(ShapeElement, BoxesAndFilledArea)
{
    const ShapeElement empty(testing::shapeOf({}));
    EXPECT_TRUE(empty.boundingBox().isEmpty());
    EXPECT_TRUE(empty.controlBoundingBox().isEmpty());

    const ShapeElement disc(testing::shapeOf({ testing::circle(0, 0, 10) }));
    EXPECT_TRUE(disc.controlBoundingBox().contains(disc.boundingBox()));

    // An outline, a hole, and an island in the hole.
    const ShapeElement nested(
        makeShape({ rectangle(0, 0, 100, 100), rectangle(10, 10, 50, 50, false), rectangle(20, 20, 10, 10) },
            testing::red(), model::ShapeType::unknown));
    EXPECT_TRUE(nested.contains(5, 5));
    EXPECT_FALSE(nested.contains(15, 15));
    EXPECT_TRUE(nested.contains(25, 25));
    EXPECT_FALSE(nested.contains(150, 5));
    const auto hit = nested.hitShape(25, 25, { 4 });
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->address, (Address { 4 }));
    EXPECT_FALSE(nested.hitShape(15, 15, {}));

    // A shape whose analysis fails holds no point.
    const ShapeElement broken(makeShape({ rectangle(0, 0, 10, 10), polygon({ { -5, 5 }, { 15, 5 } }, false) },
        testing::red(), model::ShapeType::unknown));
    EXPECT_FALSE(broken.contains(2, 2));
}

TEST(ShapeElement, NodesAndAddresses)
{
    const model::Path triangle = polygon({ { 0, 0 }, { 10, 0 }, { 0, 10 } });
    const ShapeElement shape(testing::shapeOf({ triangle, triangle }));
    const auto nodes = shape.nodes({ 5 });
    ASSERT_EQ(nodes.size(), 6u);
    EXPECT_EQ(nodes.front().address, (Address { 5, 0, 0 }));
    EXPECT_EQ(nodes.back().address, (Address { 5, 1, 2 }));
    EXPECT_EQ(shape.node({ 1, 2 }), triangle.nodes[2]);
    for (const Address& invalid :
        { Address { 1 }, Address { 1, 2, 0 }, Address { 1, -1 }, Address { 2, 0 }, Address { 0, 3 } }) {
        EXPECT_FALSE(shape.node(invalid));
        EXPECT_FALSE(shape.replacingSegment(invalid, *Segment::makeLine({ 0, 0 }, { 1, 1 })));
        EXPECT_FALSE(shape.insertingNode(invalid, 0.5));
    }
    const auto inserted = shape.insertingNode({ 1, 2 }, 0.5);
    ASSERT_TRUE(inserted);
    EXPECT_EQ(inserted->address, (Address { 1, 3 }));
    EXPECT_EQ(shapeIn(inserted->element).paths[1].nodes[3].point, floatPoint(0, 5));

    const model::Shape plain = shape.shape();
    EXPECT_EQ(allNodes(plain).size(), 6u);
    EXPECT_EQ(nodeLocation(plain, 4), (std::pair { 1, 1 }));
    EXPECT_FALSE(nodeLocation(plain, 6));
    EXPECT_FALSE(pathAt(plain, 2));
}

TEST(ShapeElement, NearestSegmentPrefersTheFirstOfEqualDistances)
{
    const ShapeElement shape(testing::shapeOf({ rectangle(0, 0, 10, 10), rectangle(0, 12, 10, 10) }));
    const auto nearest = shape.nearestSegment(5, 11, 3);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->address, (Address { 0, 2 }));
    EXPECT_NEAR(nearest->distance, 1.0, 1e-9);
    const auto second = shape.nearestSegment(5, 11.5, 3);
    EXPECT_EQ(second->address, (Address { 1, 0 }));
    EXPECT_FALSE(shape.nearestSegment(5, 50, 3));
}

TEST(ShapeElement, NodeSetEdits)
{
    const model::Path triangle = polygon({ { 0, 0 }, { 10, 0 }, { 0, 10 } });
    const ShapeElement shape(testing::shapeOf({ triangle, rectangle(1, 1, 2, 2, false) }));
    EXPECT_FALSE(shape.deletingNodes({ { 0, 0 }, { 0, 1 } }));
    const auto withoutHole = shape.deletingNodes({ { 1, 0 }, { 1, 1 }, { 1, 2 } });
    ASSERT_TRUE(withoutHole);
    EXPECT_EQ(shapeIn(withoutHole).paths, std::vector { triangle });
    const auto fewer = shape.deletingNodes({ { 1, 0 } });
    EXPECT_EQ(shapeIn(fewer).paths[1].nodes.size(), 3u);

    const auto moved = shape.movingNodes({ { 0, 1 }, { 7, 0 } }, 1, 1);
    EXPECT_EQ(shapeIn(moved).paths[0].nodes[1].point, floatPoint(11, 1));
    EXPECT_EQ(shapeIn(moved).paths[1], shape.shape().paths[1]);
    const auto smooth = shape.smoothingNodes({ { 0, 1 } });
    EXPECT_TRUE(shapeIn(smooth).paths[0].nodes[1].inHandle);
    const auto sharp = std::dynamic_pointer_cast<const ShapeElement>(smooth)->sharpeningNodes({ { 0, 1 } });
    EXPECT_EQ(shapeIn(sharp).paths, shape.shape().paths);
    EXPECT_TRUE(attachedInfo(shapeIn(sharp)));
}

TEST(ShapeElement, TransformsKeepOrientation)
{
    const ShapeElement shape(testing::shapeOf({ rectangle(0, 0, 10, 10), rectangle(2, 2, 2, 2, false) }));
    for (const QTransform& transform : { QTransform(-1, 0, 0, 1, 0, 0), QTransform(-1, 0, 0, -1, 0, 0),
             QTransform(1, 0, 0, -1, 0, 0), QTransform::fromScale(2, 3) }) {
        const model::Shape mapped = shapeIn(shape.applying(transform));
        EXPECT_GT(signedArea(mapped.paths[0]), 0.0);
        EXPECT_LT(signedArea(mapped.paths[1]), 0.0);
        EXPECT_FALSE(attachedInfo(mapped)); // normal shapes stay without analysis
    }
    const model::Shape flipped = shapeIn(shape.applying(QTransform(-1, 0, 0, 1, 0, 0)));
    EXPECT_EQ(flipped.paths[0].nodes[0].point, floatPoint(0, 10));
    const model::Shape turned = shapeIn(shape.applying(QTransform(-1, 0, 0, -1, 0, 0)));
    EXPECT_EQ(turned.paths[0].nodes[0].point, floatPoint(0, 0));
}

TEST(ShapeElement, ColourChangeDecidesTheAnalysisNow)
{
    const model::Shape unknownNormal
        = makeShape({ rectangle(0, 0, 10, 10) }, testing::red(), model::ShapeType::unknown);
    EXPECT_FALSE(attachedInfo(withColor(unknownNormal, model::Color::clear())));
    const model::Shape crossed = makeShape({ polygon({ { 0, 0 }, { 10, 10 }, { 10, 0 }, { 0, 10 } }) }, testing::red(),
        model::ShapeType::selfintersecting);
    const model::Shape recoloured = withColor(crossed, model::Color::clear());
    ASSERT_TRUE(attachedInfo(recoloured));
    EXPECT_NE(attachedInfo(recoloured), attachedInfo(crossed));
    EXPECT_EQ(recoloured.color, model::Color::clear());
}

TEST(ShapeElement, MovingNodeParts)
{
    model::Path path = polygon({ { 0, 0 }, { 10, 0 } }, false);
    path.nodes[0] = makeNode({ 0, 0 }, Point { -3, 0 }, Point { 4, 0 });
    const model::Shape shape = testing::shapeOf({ path });
    const auto turned = movingNodePart(shape, 0, NodePart::inHandle, 0, 5);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->paths[0].nodes[0].inHandle, floatPoint(0, 5));
    EXPECT_EQ(turned->paths[0].nodes[0].outHandle, floatPoint(0, -4));
    const auto onPoint = movingNodePart(shape, 0, NodePart::outHandle, 0, 0);
    EXPECT_EQ(onPoint->paths[0].nodes[0].inHandle, floatPoint(0, 0));
    const auto moved = movingNodePart(shape, 0, NodePart::point, 1, 1);
    EXPECT_EQ(moved->paths[0].nodes[0], makeNode({ 1, 1 }, Point { -2, 1 }, Point { 5, 1 }));
    EXPECT_EQ(movingNodePart(shape, 1, NodePart::none, 9, 9)->paths, shape.paths);
    EXPECT_FALSE(movingNodePart(shape, 2, NodePart::point, 0, 0));
}

QImage drawn(const DrawingElement& element)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    element.draw(painter);
    painter.end();
    return image;
}

TEST(ShapeElement, DrawingFillsWithTheNonZeroRule)
{
    // An open path is filled as if closed; two loops wound the same way fill their overlap.
    const ShapeElement open(testing::shapeOf({ polygon({ { 5, 5 }, { 35, 5 }, { 35, 35 } }, false) }));
    const QImage openImage = drawn(open);
    EXPECT_EQ(openImage.pixelColor(30, 10), QColor(255, 0, 0));
    EXPECT_EQ(openImage.pixelColor(10, 30).alpha(), 0);

    const ShapeElement overlapping(testing::shapeOf({ rectangle(5, 5, 20, 20), rectangle(15, 15, 20, 20) }));
    EXPECT_EQ(drawn(overlapping).pixelColor(20, 20), QColor(255, 0, 0));
    const ShapeElement holed(testing::shapeOf({ rectangle(5, 5, 30, 30), rectangle(15, 15, 10, 10, false) }));
    EXPECT_EQ(drawn(holed).pixelColor(20, 20).alpha(), 0);
    EXPECT_EQ(drawn(holed).pixelColor(8, 8), QColor(255, 0, 0));

    const ShapeElement clear(model::Shape { { rectangle(0, 0, 40, 40) }, model::Color::clear(), {} });
    EXPECT_EQ(drawn(clear).pixelColor(20, 20).alpha(), 0);
}

TEST(ShapeElement, GradientsExtendPastTheirEnds)
{
    model::GradientColor gradient;
    gradient.nodes = { { QColor(0, 0, 255), 0 }, { QColor(0, 255, 0), 1 } };
    gradient.point0 = { 15, 0 };
    gradient.point1 = { 25, 0 };
    const ShapeElement shape(model::Shape { { rectangle(0, 0, 40, 20) }, model::Color::gradient(gradient), {} });
    const QImage image = drawn(shape);
    EXPECT_EQ(image.pixelColor(2, 10), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(38, 10), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(20, 30).alpha(), 0); // clipped to the shape

    model::GradientColor unusable = gradient;
    unusable.nodes[1].location = 2;
    const ShapeElement nothing(model::Shape { { rectangle(0, 0, 40, 20) }, model::Color::gradient(unusable), {} });
    EXPECT_EQ(drawn(nothing).pixelColor(20, 10).alpha(), 0);
}

model::DrawingElementWrapper square(double x)
{
    return testing::shapeOf({ rectangle(x, 0, 10, 10) });
}

TEST(SymbolElement, EmptySymbol)
{
    const SymbolElement empty(model::Symbol {});
    EXPECT_TRUE(empty.boundingBox().isEmpty());
    EXPECT_FALSE(empty.contains(0, 0));
    EXPECT_FALSE(empty.hitShape(0, 0, {}));
    EXPECT_TRUE(empty.shapes().empty());
    EXPECT_FALSE(empty.deletingNodes({ { 0, 0, 0 } }));
    const auto smooth = empty.smoothingNodes({});
    ASSERT_TRUE(smooth);
    EXPECT_TRUE(dynamic_cast<const SymbolElement&>(*smooth).symbol().elements.empty());
}

TEST(SymbolElement, AddressesBeginWithTheElementIndex)
{
    model::Symbol inner;
    inner.elements = { square(100) };
    model::Symbol symbol;
    symbol.elements = { square(0), square(5), inner };
    const SymbolElement element(symbol);

    const auto hit = element.hitShape(7, 5, {});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->address, (Address { 1 }));
    EXPECT_EQ(element.hitShape(105, 5, { 9 })->address, (Address { 9, 2, 0 }));
    EXPECT_TRUE(element.contains(105, 5));

    EXPECT_EQ(element.node({ 2, 0, 0, 1 }), rectangle(100, 0, 10, 10).nodes[1]);
    EXPECT_FALSE(element.node({ -1, 0, 0 }));
    EXPECT_FALSE(element.node({ 3, 0, 0 }));
    EXPECT_FALSE(element.node({}));
    EXPECT_EQ(element.nodes({}).back().address, (Address { 2, 0, 0, 3 }));

    EXPECT_EQ(element.shapes(Address { 1 }).size(), 1u); // the shapes after the addressed shape
    EXPECT_EQ(element.shapes(Address { 2, 0 }).size(), 0u);
    EXPECT_EQ(element.shapes(std::nullopt).size(), 3u);
    EXPECT_TRUE(element.shapes(Address { 5 }).empty());

    const auto inserted = element.insertingNode({ 2, 0, 0, 1 }, 0.5);
    ASSERT_TRUE(inserted);
    EXPECT_EQ(inserted->address, (Address { 2, 0, 0, 2 }));
    EXPECT_FALSE(element.insertingNode({ 7, 0, 0 }, 0.5));
    EXPECT_FALSE(element.replacingSegment({ 0, 0, 9 }, *Segment::makeLine({ 0, 0 }, { 1, 1 })));
}

TEST(SymbolElement, NearestSegmentAndEdits)
{
    model::Symbol symbol;
    symbol.elements = { square(0), square(0), square(100) };
    const SymbolElement element(symbol);
    const auto nearest = element.nearestSegment(5, -1, 2);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->address, (Address { 0, 0, 0 }));

    const auto remaining = element.deletingNodes({ { 0, 0, 0 }, { 0, 0, 1 }, { 0, 0, 2 } });
    ASSERT_TRUE(remaining);
    const auto& kept = dynamic_cast<const SymbolElement&>(*remaining).symbol();
    EXPECT_EQ(kept.elements, (std::vector { square(0), square(100) }));
    model::Symbol single;
    single.elements = { square(0) };
    EXPECT_FALSE(SymbolElement(single).deletingNodes({ { 0, 0, 0 }, { 0, 0, 1 }, { 0, 0, 2 } }));

    const auto recoloured = element.withColor(model::Color::clear());
    for (const auto& shape : recoloured->shapes()) {
        EXPECT_EQ(shape.color, model::Color::clear());
    }
    const auto erased = element.subtracting(testing::shapeOf({ rectangle(-50, -50, 100, 100) }));
    ASSERT_EQ(erased.size(), 1u);
    EXPECT_EQ(dynamic_cast<const SymbolElement&>(*erased[0]).symbol().elements, (std::vector { square(100) }));
    const auto all = element.subtracting(testing::shapeOf({ rectangle(-50, -50, 500, 500) }));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(dynamic_cast<const SymbolElement&>(*all[0]).symbol().elements.empty());
}

} // namespace
} // namespace graphics
