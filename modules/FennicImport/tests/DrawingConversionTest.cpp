#include "DecodedFixture.hpp"
#include "TestArchives.hpp"

#include <FennicImport/FennicConversionError.hpp>
#include <FennicImport/FennicDrawingConversion.hpp>

#include <Graphics/LoopLeafAccess.hpp>
#include <Graphics/ShapeInfo.hpp>
#include <Graphics/ShapeOperations.hpp>

#include <Graphics/PathOperations.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <Model/GradientColor.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace fennic_import {
namespace {

using namespace fennic_model;
using namespace fennic_model::testing;
namespace geometry = platform::geometry;

model::Drawing converted(const std::vector<Fixture>& layers)
{
    const auto decodedDrawing = decoded<FennicDrawing>(drawing("D", layers));
    EXPECT_TRUE(decodedDrawing);
    return convertDrawing(*decodedDrawing);
}

// Shapes as their paths' node counts, outer path first.
std::vector<std::vector<std::size_t>> pathSizes(const model::Drawing& drawing)
{
    std::vector<std::vector<std::size_t>> sizes;
    for (const auto& element : *drawing.elements) {
        std::vector<std::size_t> shape;
        for (const auto& path : element.shape()->paths) {
            shape.push_back(path.nodes.size());
        }
        sizes.push_back(shape);
    }
    return sizes;
}

geometry::Path quadContour()
{
    geometry::Path path;
    path.moveTo({ 0, 0 });
    path.quadTo({ 5, -5 }, { 10, 0 });
    path.lineTo({ 5, 10 });
    path.close();
    return path;
}

Fixture filled(const std::vector<geometry::Path>& contours, QColor color = Qt::red)
{
    std::vector<Fixture> paths;
    for (const auto& contour : contours) {
        paths.push_back(path(contour, true));
    }
    return shape(paths, solidColor(color));
}

TEST(FennicDrawingConversion, ContoursBecomeOutlinesWithTheirHoles)
{
    const geometry::Path outer = square(0, 0, 10, true);
    const geometry::Path hole = square(2, 2, 6, false);
    const geometry::Path island = square(4, 4, 2, true);
    const struct {
        const char* name;
        std::vector<Fixture> shapes;
        std::vector<std::vector<std::size_t>> result;
    } cases[] = {
        { "empty drawing", {}, {} },
        { "open only", { shape({ path(outer, false) }, solidColor(Qt::red)) }, {} },
        { "stroke only", { shape({ path(outer, true) }, noFill()).with("lineColor", colorValue(Qt::blue)) }, {} },
        { "two squares", { filled({ outer, square(20, 0, 5, true) }) }, { { 4 }, { 4 } } },
        { "ring", { filled({ outer, hole }) }, { { 4, 4 } } },
        { "island in the ring", { filled({ outer, hole, island }) }, { { 4, 4 }, { 4 } } },
        // A loop running the wrong way for its depth leaves the whole figure out, its valid loops too.
        { "negative outer", { filled({ square(0, 0, 10, false), square(20, 0, 5, true) }) }, {} },
        { "positive hole", { filled({ outer, square(2, 2, 6, true) }) }, {} },
        { "negative island", { filled({ outer, hole, square(4, 4, 2, false) }) }, {} },
        { "wrong figure beside a valid one", { filled({ square(0, 0, 10, false) }), filled({ outer }) }, { { 4 } } },
        { "quadratic contour skipped", { filled({ quadContour(), square(20, 0, 5, true) }) }, { { 4 } } },
    };
    for (const auto& row : cases) {
        const model::Drawing result = converted({ drawingLayer(row.shapes) });
        ASSERT_TRUE(result.elements) << row.name;
        EXPECT_EQ(pathSizes(result), row.result) << row.name;
        EXPECT_EQ(result.version, 0) << row.name;
        EXPECT_FALSE(result.id.isNull()) << row.name;
    }
}

// Where contours cross, no contour lies wholly inside another: which way each runs says nothing about holes, and
// the figure fills as the analysis orients its loops.
TEST(FennicDrawingConversion, CrossingContoursAreKeptWhicheverWayTheyRun)
{
    geometry::Path bowTie;
    bowTie.moveTo({ 0, 0 });
    bowTie.lineTo({ 10, 10 });
    bowTie.lineTo({ 10, 0 });
    bowTie.lineTo({ 0, 10 });
    bowTie.close();
    const struct {
        const char* name;
        std::vector<geometry::Path> contours;
        std::vector<QPointF> filled;
        std::vector<QPointF> empty;
    } cases[] = {
        // The second square starts inside the first and runs like an outline, as a hole would not.
        { "overlapping squares running alike", { square(0, 0, 10, true), square(5, 5, 10, true) },
            { { 2, 2 }, { 7, 7 }, { 12, 12 } }, { { 12, 2 }, { 2, 12 } } },
        { "a contour crossing itself", { bowTie }, { { 2, 5 }, { 8, 5 } }, { { 5, 2 }, { 5, 8 } } },
    };
    for (const auto& row : cases) {
        const model::Drawing result = converted({ drawingLayer({ filled(row.contours) }) });
        ASSERT_TRUE(result.elements) << row.name;
        ASSERT_FALSE(result.elements->empty()) << row.name << ": the figure is left out";
        const auto fills = [&](const QPointF& point) {
            return std::any_of(result.elements->begin(), result.elements->end(), [&](const auto& element) {
                return graphics::fills(*element.shape(), graphics::Point::fromQPointF(point));
            });
        };
        for (const QPointF& point : row.filled) {
            EXPECT_TRUE(fills(point)) << row.name << " at " << point.x() << ", " << point.y();
        }
        for (const QPointF& point : row.empty) {
            EXPECT_FALSE(fills(point)) << row.name << " at " << point.x() << ", " << point.y();
        }
        for (const auto& element : *result.elements) {
            EXPECT_GT(graphics::signedArea(element.shape()->paths.front()), 0) << row.name;
        }
    }
}

TEST(FennicDrawingConversion, OuterPathComesFirstAndBoundsCoverEveryShape)
{
    const model::Drawing ring = converted({ drawingLayer({ filled({ square(2, 2, 6, false), square(0, 0, 10, true) }) }),
        drawingLayer({ filled({ square(20, 5, 5, true) }) }) });
    ASSERT_EQ(ring.elements->size(), 2U);
    const auto& paths = ring.elements->front().shape()->paths;
    ASSERT_EQ(paths.size(), 2U);
    EXPECT_GT(graphics::signedArea(paths[0]), 0);
    EXPECT_LT(graphics::signedArea(paths[1]), 0);
    EXPECT_EQ(ring.bounds, QRectF(0, 0, 25, 10));

    const model::Drawing empty = converted({ drawingLayer({}), drawingLayer({}) });
    EXPECT_TRUE(empty.elements->empty());
    EXPECT_TRUE(isNullRect(empty.bounds));
}

TEST(FennicDrawingConversion, FillsAreKeptInLayerOrderAndRadialGradientsBecomeLinear)
{
    const auto gradient = gradientColor({ { Qt::red, 0 }, { Qt::blue, 0.5F } }, 1, { 1, 2 }, { 3, 4 });
    const model::Drawing result = converted({
        drawingLayer({ filled({ square(0, 0, 1, true) }, Qt::red), filled({ square(0, 0, 1, true) }, Qt::green) }),
        drawingLayer({ shape({ path(square(0, 0, 1, true), true) }, gradient) }),
    });
    ASSERT_EQ(result.elements->size(), 3U);
    EXPECT_EQ((*result.elements)[0].shape()->color.solidColor(), QColor(Qt::red));
    EXPECT_EQ((*result.elements)[1].shape()->color.solidColor(), QColor(Qt::green));
    const auto linear = (*result.elements)[2].shape()->color.gradientColor();
    ASSERT_TRUE(linear);
    ASSERT_EQ(linear->nodes.size(), 2U);
    EXPECT_EQ(linear->nodes[1].color, QColor(Qt::blue));
    EXPECT_EQ(linear->nodes[1].location, 0.5F);
    EXPECT_EQ(linear->point0, QPointF(1, 2));
    EXPECT_EQ(linear->point1, QPointF(3, 4));

    // The base colour class has nothing to fill with.
    EXPECT_TRUE(converted({ drawingLayer({ shape({ path(square(0, 0, 1, true), true) }, Fixture { "ZQShapeColor", {} }) }) })
                    .elements->empty());
}

TEST(FennicDrawingConversion, LoopsThatBreakTheRulesAreRefused)
{
    const auto leaf = [](std::optional<model::Path> path) {
        const model::Shape shape = graphics::makeShape(path ? std::vector { *path } : std::vector<model::Path> {},
            model::Color::clear(), model::ShapeType::normal);
        return graphics::info(shape)->root();
    };
    const model::Path clockwise = *graphics::pathFromPlatformPath(square(0, 0, 10, false), true);
    const model::Path counterClockwise = *graphics::pathFromPlatformPath(square(0, 0, 10, true), true);
    const model::Color red = model::Color::solid(Qt::red);

    const struct {
        const char* name;
        std::shared_ptr<graphics::LoopLeaf> outline;
        FennicConversionError error;
    } cases[] = {
        { "clockwise outline", graphics::loopChildren(*leaf(clockwise)).front(), FennicConversionError::outerPathError },
        { "no path", leaf(std::nullopt), FennicConversionError::outerPathError },
    };
    for (const auto& row : cases) {
        try {
            static_cast<void>(convertOuterLoop(*row.outline, red));
            ADD_FAILURE() << row.name;
        } catch (const FennicConversionException& error) {
            EXPECT_EQ(error.code(), row.error) << row.name;
        }
    }
    EXPECT_EQ(convertOuterLoop(*graphics::loopChildren(*leaf(counterClockwise)).front(), red).size(), 1U);
}

} // namespace
} // namespace fennic_import
