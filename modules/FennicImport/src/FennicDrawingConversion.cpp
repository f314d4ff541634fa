#include <FennicImport/FennicConversionError.hpp>
#include <FennicImport/FennicDrawingConversion.hpp>

#include <FennicModel/FennicObject.hpp>

#include <Graphics/LoopLeafAccess.hpp>
#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeInfo.hpp>
#include <Graphics/ShapeOperations.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <Model/GradientColor.hpp>

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <optional>

namespace fennic_import {

using namespace fennic_model;

namespace {

std::optional<model::Color> fillColor(const FennicShapeColor* color)
{
    if (const auto* solid = dynamic_cast<const FennicSolidShapeColor*>(color)) {
        return model::Color::solid(solid->color());
    }
    if (const auto* gradient = dynamic_cast<const FennicGradientShapeColor*>(color)) {
        // A radial gradient is taken as the linear one between the same points.
        model::GradientColor converted;
        for (const auto& node : gradient->gradientColorNodes()) {
            converted.nodes.push_back(model::GradientColorNode { node->color(), node->location() });
        }
        converted.point0 = gradient->point0();
        converted.point1 = gradient->point1();
        return model::Color::gradient(std::move(converted));
    }
    return std::nullopt;
}

std::vector<model::Path> closedContours(const FennicShape& shape)
{
    std::vector<model::Path> contours;
    for (const auto& path : shape.paths()) {
        if (!path->closed()) {
            continue;
        }
        if (auto contour = graphics::pathFromPlatformPath(path->cgPath(), true)) {
            contours.push_back(std::move(*contour));
        }
    }
    return contours;
}

// Whether `contour` lies inside `other`, two contours that cross nowhere, so that any point of it tells.
bool liesInside(const model::Path& contour, const model::Path& other)
{
    if (contour.nodes.empty()) {
        return false;
    }
    const model::Path outline = graphics::hasPositiveArea(other) ? other : graphics::reversed(other);
    const model::Shape area = graphics::makeShape({ outline }, model::Color::clear(), model::ShapeType::normal);
    return graphics::fills(area, graphics::Point::fromQPointF(contour.nodes.front().point.toPointF()));
}

// The analysis turns every loop the way its depth asks and folds a loop into an enclosing one of the same
// direction, so a figure drawn with loops running the wrong way would still fill; such a figure is left out. As
// drawn, an outline or an island (inside an even number of contours) runs positively and a hole does not. Where
// contours cross, the analysis makes new loops and its own orientation is all there is to check.
bool runsAgainstItsNesting(const std::vector<model::Path>& contours)
{
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (graphics::isSelfIntersecting(contours[i])) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (graphics::intersects(contours[i], contours[j])) {
                return false;
            }
        }
    }
    return std::any_of(contours.begin(), contours.end(), [&contours](const model::Path& contour) {
        const auto enclosing = std::count_if(contours.begin(), contours.end(),
            [&contour](const model::Path& other) { return &other != &contour && liesInside(contour, other); });
        const bool isOutline = enclosing % 2 == 0;
        return isOutline != (graphics::signedArea(contour) > 0);
    });
}

// Steps 1 to 3 of an outline: the loop's path with its holes as one shape.
model::Shape outlineShape(const graphics::LoopLeaf& loop, const model::Color& color)
{
    const std::optional<model::Path>& outline = graphics::loopPath(loop);
    if (!outline || !outline->isClosed || !(graphics::signedArea(*outline) > 0)) {
        throw FennicConversionException(FennicConversionError::outerPathError);
    }
    std::vector<model::Path> paths { *outline };
    for (const auto& hole : graphics::loopChildren(loop)) {
        const std::optional<model::Path>& holePath = graphics::loopPath(*hole);
        if (!holePath) {
            throw FennicConversionException(FennicConversionError::innerPathError);
        }
        if (holePath->isClosed && graphics::signedArea(*holePath) > 0) {
            throw FennicConversionException(FennicConversionError::innerPathError);
        }
        paths.push_back(*holePath);
    }
    return graphics::makeShape(std::move(paths), color, model::ShapeType::normal);
}

} // namespace

std::vector<model::Shape> convertIslands(
    const std::vector<std::shared_ptr<graphics::LoopLeaf>>& holes, const model::Color& color)
{
    std::vector<model::Shape> shapes;
    for (const auto& hole : holes) {
        for (const auto& island : graphics::loopChildren(*hole)) {
            shapes.push_back(outlineShape(*island, color));
            std::vector<model::Shape> nested = convertIslands(graphics::loopChildren(*island), color);
            std::move(nested.begin(), nested.end(), std::back_inserter(shapes));
        }
    }
    return shapes;
}

std::vector<model::Shape> convertOuterLoop(const graphics::LoopLeaf& loop, const model::Color& color)
{
    std::vector<model::Shape> shapes { outlineShape(loop, color) };
    std::vector<model::Shape> islands = convertIslands(graphics::loopChildren(loop), color);
    std::move(islands.begin(), islands.end(), std::back_inserter(shapes));
    return shapes;
}

std::vector<model::Shape> convertShape(const FennicShape& shape)
{
    std::vector<model::Path> contours = closedContours(shape);
    if (contours.empty()) {
        return {};
    }
    const std::optional<model::Color> color = fillColor(shape.fillColor().get());
    if (!color) {
        return {};
    }
    if (runsAgainstItsNesting(contours)) {
        return {};
    }
    const model::Shape analysed = graphics::makeShape(std::move(contours), *color, model::ShapeType::unknown);
    const std::shared_ptr<graphics::LoopLeaf> root = graphics::info(analysed)->root();
    std::vector<model::Shape> shapes;
    try {
        for (const auto& outline : graphics::loopChildren(*root)) {
            std::vector<model::Shape> converted = convertOuterLoop(*outline, *color);
            std::move(converted.begin(), converted.end(), std::back_inserter(shapes));
        }
    } catch (const FennicConversionException&) {
        // A figure whose loops break the rules is left out whole.
        return {};
    }
    return shapes;
}

model::Drawing convertDrawing(const FennicDrawing& drawing)
{
    std::vector<model::DrawingElementWrapper> elements;
    graphics::BoundingBox box;
    for (const auto& layer : drawing.drawingLayers()) {
        for (const auto& shape : layer->shapes()) {
            for (model::Shape& converted : convertShape(*shape)) {
                box = box.united(graphics::boundingBox(converted));
                elements.emplace_back(std::move(converted));
            }
        }
    }
    const QRectF bounds = std::isfinite(box.minX) ? box.rect() : nullRect();
    return model::Drawing(QUuid::createUuid(), bounds, std::move(elements), 0);
}

} // namespace fennic_import
