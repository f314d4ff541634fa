#include "DecodedFixture.hpp"

#include <FennicModel/FennicDrawing.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace fennic_model {
namespace {

using namespace testing;

TEST(FennicDrawingModel, PathDefaultsToOpenWithoutEndPoints)
{
    const auto decodedPath = decoded<FennicPath>(path(square(0, 0, 1, true), false));
    ASSERT_TRUE(decodedPath);
    EXPECT_FALSE(decodedPath->closed());
    EXPECT_TRUE(std::isinf(decodedPath->leadingPoint().x()) && std::isinf(decodedPath->leadingPoint().y()));
    EXPECT_TRUE(std::isinf(decodedPath->trailingPoint().x()) && std::isinf(decodedPath->trailingPoint().y()));
    EXPECT_EQ(decodedPath->cgPath(), square(0, 0, 1, true));

    const auto stored = decoded<FennicPath>(path(square(0, 0, 1, true), true).with("leadingPoint", pointValue({ 1, 2 })));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->closed());
    EXPECT_EQ(stored->leadingPoint(), QPointF(1, 2));

    EXPECT_FALSE(decoded<FennicPath>(path(square(0, 0, 1, true), true).without("path")));
}

TEST(FennicDrawingModel, ShapeDefaultsAndColours)
{
    const auto plain = decoded<FennicShape>(shape({ path(square(0, 0, 1, true), true) }, noFill()));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->fillColor());
    EXPECT_FALSE(plain->lineColor());
    EXPECT_EQ(plain->lineWidth(), 0);
    EXPECT_EQ(plain->lineCapStyle(), 0);
    EXPECT_EQ(plain->lineJoinStyle(), 0);
    EXPECT_EQ(plain->paths().size(), 1U);

    const auto stroked = decoded<FennicShape>(shape({}, solidColor(Qt::red))
                                                   .with("lineColor", colorValue(Qt::blue))
                                                   .with("lineWidth", floatValue(2.5F))
                                                   .with("lineCapStyle", intValue(1))
                                                   .with("lineJoinStyle", intValue(2)));
    ASSERT_TRUE(stroked);
    const auto solid = std::dynamic_pointer_cast<const FennicSolidShapeColor>(stroked->fillColor());
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->color(), QColor(Qt::red));
    EXPECT_EQ(stroked->lineColor(), QColor(Qt::blue));
    EXPECT_EQ(stroked->lineWidth(), 2.5F);
    EXPECT_EQ(stroked->lineCapStyle(), 1);
    EXPECT_EQ(stroked->lineJoinStyle(), 2);

    EXPECT_FALSE(decoded<FennicShape>(shape({}, noFill()).without("paths")));
    // The base colour class on its own is a colour without content.
    const auto abstractFill = decoded<FennicShape>(shape({}, Fixture { "ZQShapeColor", {} }));
    ASSERT_TRUE(abstractFill && abstractFill->fillColor());
    EXPECT_EQ(abstractFill->fillColor()->archiveClassName(), "ZQShapeColor");
}

TEST(FennicDrawingModel, GradientNeedsNodesAndAKnownType)
{
    const auto gradient
        = decoded<FennicGradientShapeColor>(gradientColor({ { Qt::red, 0 }, { Qt::blue, 1 } }, 1, { 0, 0 }, { 3, 4 }));
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->gradientType(), FennicGradientType::radial);
    EXPECT_EQ(gradient->gradientColorNodes().size(), 2U);
    EXPECT_EQ(gradient->gradientColorNodes()[1]->location(), 1.0F);
    EXPECT_DOUBLE_EQ(gradient->radius(), 5.0);

    EXPECT_FALSE(decoded<FennicGradientShapeColor>(gradientColor({}, 0, { 0, 0 }, { 1, 1 })));
    for (const std::int64_t type : { 2, -1 }) {
        EXPECT_FALSE(decoded<FennicGradientShapeColor>(gradientColor({ { Qt::red, 0 } }, type, { 0, 0 }, { 1, 1 })));
    }
    Fixture nodeWithoutColour { "ZQGradientColorNode", {} };
    nodeWithoutColour.with("x", floatValue(0.5F));
    EXPECT_FALSE(decoded<FennicGradientColorNode>(nodeWithoutColour));
    EXPECT_FALSE(decoded<FennicSolidShapeColor>(solidColor(Qt::red).without("color")));
}

TEST(FennicDrawingModel, DrawingAndLayerKeys)
{
    const auto layer = decoded<FennicDrawingLayer>(drawingLayer({}));
    ASSERT_TRUE(layer);
    EXPECT_TRUE(isNullRect(layer->bounds()));
    EXPECT_FALSE(decoded<FennicDrawingLayer>(drawingLayer({}).without("shapes")));

    const auto frame = decoded<FennicDrawing>(drawing("D", { drawingLayer({}), drawingLayer({}) }));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->guid(), "D");
    EXPECT_EQ(frame->drawingLayers().size(), 2U);
    EXPECT_FALSE(decoded<FennicDrawing>(drawing("D", {}).without("guid")));
    EXPECT_FALSE(decoded<FennicDrawing>(drawing("D", {}).without("drawingLayers")));
}

TEST(FennicDrawingModelDeathTest, EncodingAColourStopsTheProgram)
{
    const auto colour = decoded<FennicSolidShapeColor>(solidColor(Qt::red));
    EXPECT_DEATH(static_cast<void>(platform::archive::archivedData(platform::archive::ArchiveObject::codable(colour))),
        "ABSTRACT");
}

} // namespace
} // namespace fennic_model
