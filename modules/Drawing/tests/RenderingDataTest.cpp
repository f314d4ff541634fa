// One shape's triangles and the merge of a drawing's parts.
#include "DrawingFixtures.hpp"
#include "TrianglesReading.hpp"

#include <Drawing/RenderingData.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

namespace {

using namespace drawing;
using namespace drawing_test;
using core_data_model::DrawingRenderingData;
using common::RenderingIndexType;

model::Path regularPolygon(int corners, double radius)
{
    model::Path path;
    path.isClosed = true;
    for (int i = 0; i < corners; ++i) {
        const double angle = 2 * std::numbers::pi * i / corners;
        path.nodes.push_back(graphics::testing::corner(radius * std::cos(angle), radius * std::sin(angle)));
    }
    return path;
}

TEST(RenderingDataTest, ShapesWithoutTriangles)
{
    model::Shape empty = square(0, 0, 1);
    empty.paths = { model::Path {}, model::Path {} };
    model::Shape point = square(0, 0, 1);
    point.paths = { graphics::testing::polygon({ { 1, 1 } }) };
    model::Shape line = square(0, 0, 1);
    line.paths = { graphics::testing::polygon({ { 0, 0 }, { 5, 5 } }) };
    for (const auto& shape : { model::Shape {}, empty, point, line }) {
        EXPECT_FALSE(renderingData(shape));
    }
}

TEST(RenderingDataTest, ANonFiniteNumberGivesNoTriangles)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float bad : { nan, inf, -inf }) {
        auto atPoint = square(0, 0, 10);
        atPoint.paths[0].nodes[1].point.y = bad;
        auto atHandle = square(0, 0, 10);
        atHandle.paths[0].nodes[2].outHandle = model::FloatPoint { 3, bad };
        EXPECT_FALSE(renderingData(atPoint)) << bad;
        EXPECT_FALSE(renderingData(atHandle)) << bad;
    }
}

TEST(RenderingDataTest, NestedOutlinesLeaveEvenlyCoveredAreasEmpty)
{
    // Both loops turn the same way: the even-odd rule still makes the inner one a hole.
    model::Shape ring = square(0, 0, 10, Qt::blue);
    ring.paths.push_back(graphics::testing::rectangle(3, 3, 4, 4));
    const auto data = renderingData(ring);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->indexType, RenderingIndexType::uint16);
    EXPECT_EQ(data->indexCount() % 3, 0);
    EXPECT_EQ(coverage(*data, 5.1, 4.7), 0);
    EXPECT_EQ(coverage(*data, 0.7, 2.3), 1);
    EXPECT_EQ(coverage(*data, 8.6, 5.3), 1);
    for (const auto& vertex : verticesOf(*data)) {
        EXPECT_EQ(vertex.rgba, (std::array<std::uint8_t, 4> { 0, 0, 255, 255 }));
    }
}

TEST(RenderingDataTest, VertexColours)
{
    model::Shape gradient;
    gradient.paths = { graphics::testing::polygon({ { 0, 0 }, { 100, 0 }, { 50, 80 } }) };
    gradient.color = model::Color::gradient(model::GradientColor {
        { { QColor(255, 0, 0), 0 }, { QColor(0, 0, 255), 1 } }, QPointF(0, 0), QPointF(100, 80) });
    const auto shaded = renderingData(gradient);
    ASSERT_TRUE(shaded);
    const auto vertices = verticesOf(*shaded);
    ASSERT_EQ(vertices.size(), 3U);
    std::set<std::array<std::uint8_t, 4>> colours;
    for (const auto& vertex : vertices) {
        colours.insert(vertex.rgba);
    }
    EXPECT_EQ(colours.size(), 3U);

    auto halfGreen = square(0, 0, 4, QColor::fromRgbF(0, 1, 0, 0.5));
    for (const auto& vertex : verticesOf(*renderingData(halfGreen))) {
        EXPECT_EQ(vertex.rgba, (std::array<std::uint8_t, 4> { 0, 128, 0, 128 })); // premultiplied
    }
    auto clear = square(0, 0, 4);
    clear.color = model::Color::clear();
    const auto invisible = renderingData(clear);
    ASSERT_TRUE(invisible);
    for (const auto& vertex : verticesOf(*invisible)) {
        EXPECT_EQ(vertex.rgba, (std::array<std::uint8_t, 4> {}));
    }
}

TEST(RenderingDataTest, SixteenBitIndexesUpToAndIncluding65536VerticesOfOneShape)
{
    model::Shape many = square(0, 0, 1);
    many.paths = { regularPolygon(65536, 20000) };
    const auto single = renderingData(many);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->vertexCount(), 65536);
    EXPECT_EQ(single->indexType, RenderingIndexType::uint16);
    const auto indexes = indexesOf(*single);
    EXPECT_EQ(*std::max_element(indexes.begin(), indexes.end()), 65535U);

    // Merged, the same count needs 32-bit indexes.
    const auto merged = merging({ *single });
    EXPECT_EQ(merged.indexType, RenderingIndexType::uint32);
    EXPECT_EQ(indexesOf(merged), indexes);

    many.paths = { regularPolygon(65537, 20000) };
    EXPECT_EQ(renderingData(many)->indexType, RenderingIndexType::uint32);
}

// A part of n vertices (colour byte = vertex number) and the given 16-bit indexes.
DrawingRenderingData part(int vertices, std::vector<std::uint16_t> indexes)
{
    DrawingRenderingData data;
    data.vertexData = QByteArray();
    for (int i = 0; i < vertices; ++i) {
        const float xy[2] = { static_cast<float>(i), 0 };
        data.vertexData->append(reinterpret_cast<const char*>(xy), 8);
        data.vertexData->append(QByteArray(4, static_cast<char>(i)));
    }
    data.indexData = QByteArray(reinterpret_cast<const char*>(indexes.data()), static_cast<qsizetype>(indexes.size() * 2));
    return data;
}

TEST(RenderingDataTest, Merging)
{
    const auto ten = part(10, { 0, 1, 9 });
    const auto twenty = part(20, { 0, 19, 5 });
    auto noIndexes = part(7, {});
    noIndexes.indexData.reset();
    const auto merged = merging({ ten, noIndexes, twenty });
    EXPECT_EQ(merged.indexType, RenderingIndexType::uint16);
    EXPECT_EQ(indexesOf(merged), (std::vector<std::uint32_t> { 0, 1, 9, 10, 29, 15 }));
    EXPECT_EQ(*merged.vertexData, *ten.vertexData + *twenty.vertexData);

    const auto nothing = merging({});
    EXPECT_EQ(nothing.indexType, RenderingIndexType::uint16);
    ASSERT_TRUE(nothing.indexData && nothing.vertexData);
    EXPECT_TRUE(nothing.indexData->isEmpty() && nothing.vertexData->isEmpty());

    // 65,535 vertices in all still merge with 16-bit indexes; 65,536 do not.
    EXPECT_EQ(merging({ part(65535 - 20, { 0, 1, 2 }), twenty }).indexType, RenderingIndexType::uint16);
    EXPECT_EQ(merging({ part(65536 - 20, { 0, 1, 2 }), twenty }).indexType, RenderingIndexType::uint32);
}

} // namespace
