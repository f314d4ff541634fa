// The fill tool's regions and the colour picker's drag, state and ring.
#include "DocumentFixtures.hpp"

#include <Drawing/ColorPicker.hpp>
#include <Drawing/DocumentEditing.hpp>
#include <Drawing/DrawingOperations.hpp>
#include <Drawing/FillTool.hpp>

#include <Graphics/ShapeOperations.hpp>

#include <Common/Constants.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <AppearanceScreenshots.hpp>

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

namespace {

using namespace drawing;
using namespace drawing_test;

struct ScaledProvider : common::CanvasTransformProvider {
    explicit ScaledProvider(double scale)
        : scale(scale)
    {
    }
    QTransform viewToCanvasTransform() const override { return QTransform::fromScale(1 / scale, 1 / scale); }
    QTransform canvasToViewTransform() const override { return QTransform::fromScale(scale, scale); }
    QTransform canvasToViewToRendererTransform() const override { return {}; }
    double scale;
};

model::Shape ring(double x, double y, double side, double hole)
{
    model::Shape shape = square(x, y, side, Qt::darkGreen);
    const double inset = (side - hole) / 2;
    shape.paths.push_back(graphics::testing::rectangle(x + inset, y + inset, hole, hole, false));
    return graphics::makeShape(shape.paths, shape.color, model::ShapeType::unknown);
}

// A frame 10 wide around a rectangular opening.
model::Shape frameAround(double x, double y, double width, double height)
{
    const model::Path outline = graphics::testing::rectangle(x - 10, y - 10, width + 20, height + 20);
    const model::Path opening = graphics::testing::rectangle(x, y, width, height, false);
    return graphics::makeShape({ outline, opening }, model::Color::solid(Qt::darkGreen), model::ShapeType::unknown);
}

bool fills(const model::Shape& shape, double x, double y)
{
    return graphics::fills(shape, { x, y });
}

DrawingModel modelOf(model::DrawingSequenceDocument document)
{
    return DrawingModel { std::move(document), {}, std::nullopt };
}

const model::Shape& added(const std::optional<DrawingState>& state)
{
    return *elementsOf(drawingAt(state->model.document)).back().shape();
}

class FillToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DrawingVersionManager::shared().reset();
        DrawingThumbnailCache::shared().needsUpdate.clear();
    }
};

TEST_F(FillToolTest, AClickOnAShapeWithNothingAboveCopiesItInTheFillColour)
{
    const auto document = documentWith({ square(0, 0, 50) });
    const auto filled = fillModel(modelOf(document), { 10, 10 });
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->action, DrawingAction::elementAddedOrRemoved);
    const auto& elements = elementsOf(drawingAt(filled->model.document));
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0], elementsOf(drawingAt(document))[0]);
    EXPECT_EQ(elements[1].shape()->paths, elements[0].shape()->paths);
    EXPECT_EQ(elements[1].shape()->color, document.fillColor);
    EXPECT_EQ(filled->model.document.selectedElementIndexSet, IndexSet { 1 });
}

TEST_F(FillToolTest, RegionsAroundThePoint)
{
    // Empty canvas beside a square: the grown rectangle less the square.
    const auto beside = fillModel(modelOf(documentWith({ square(0, 0, 20) })), { 60, 60 });
    ASSERT_TRUE(beside);
    EXPECT_TRUE(fills(added(beside), 60, 60));
    EXPECT_TRUE(fills(added(beside), 75, 75)) << "the margin of 20 around the point";
    EXPECT_FALSE(fills(added(beside), 10, 10));

    // In the hole of a ring: the hole's region alone.
    const auto inHole = fillModel(modelOf(documentWith({ ring(0, 0, 100, 40) })), { 50, 50 });
    ASSERT_TRUE(inHole);
    const auto box = graphics::boundingBox(added(inHole)).rect();
    EXPECT_NEAR(box.left(), 30, 0.01);
    EXPECT_NEAR(box.right(), 70, 0.01);

    // On a shape under another: the lower shape less the upper, in the fill colour.
    auto document = documentWith({ square(0, 0, 100, Qt::red), square(40, 40, 20, Qt::green) });
    document.fillColor = model::Color::clear();
    const auto under = fillModel(modelOf(document), { 10, 10 });
    ASSERT_TRUE(under);
    EXPECT_TRUE(fills(added(under), 10, 10));
    EXPECT_FALSE(fills(added(under), 50, 50));
    EXPECT_TRUE(added(under).color.isClear());
}

TEST_F(FillToolTest, AClickInsideOpeningsThatShareAnEdgeFillsOnlyWhereTheyOverlap)
{
    // The openings share their top edge; the fill is the part inside both, whatever lies under the frames.
    const Wrappers frames { frameAround(30, 40, 140, 120), frameAround(90, 40, 60, 130) };
    const struct {
        const char* under;
        Wrappers below;
    } cases[] = { { "empty canvas", {} }, { "a square", { square(-50, -50, 300) } } };
    for (const auto& c : cases) {
        Wrappers elements = c.below;
        elements.insert(elements.end(), frames.begin(), frames.end());
        const auto document = documentOf({ committingElements(drawingOf(Wrappers {}), elements) });
        const auto filled = fillModel(modelOf(document), { 105, 105 });
        ASSERT_TRUE(filled) << c.under;
        const QRectF box = graphics::boundingBox(added(filled)).rect();
        EXPECT_NEAR(box.left(), 90, 0.01) << c.under;
        EXPECT_NEAR(box.top(), 40, 0.01) << c.under;
        EXPECT_NEAR(box.right(), 150, 0.01) << c.under;
        EXPECT_NEAR(box.bottom(), 160, 0.01) << c.under;
    }
}

TEST_F(FillToolTest, ShapesAboveThatRunAlongEachOthersEdgesAllBoundTheFill)
{
    // The region is cut by one loop at a time. Where a loop runs along part of an edge an earlier cut made, the
    // cut can be refused, and its shape is then left out of the bounds; which loops meet which edges depends on
    // the order: openings innermost first and outlines smallest first, as these drawings need.
    const struct {
        const char* name;
        Wrappers above;
        std::vector<QPointF> filled;
        std::vector<QPointF> left;
    } cases[] = {
        { "an opening inside another, sharing three sides",
            { frameAround(40, 20, 10, 80), frameAround(40, 20, 10, 40) }, { { 45, 25 }, { 45, 55 } },
            { { 45, 65 }, { 45, 95 } } },
        { "outlines side by side along parts of their edges",
            { rect(30, 70, 30, 20), rect(10, 10, 30, 60), rect(0, 60, 20, 40) }, { { 45, 45 }, { 25, 80 } },
            { { 45, 80 }, { 25, 40 }, { 10, 80 } } },
    };
    const struct {
        const char* name;
        Wrappers below;
    } unders[] = { { "empty canvas", {} }, { "a square", { square(-50, -50, 200) } } };
    for (const auto& c : cases) {
        for (const auto& under : unders) {
            SCOPED_TRACE(std::string(c.name) + " over " + under.name);
            Wrappers elements = under.below;
            elements.insert(elements.end(), c.above.begin(), c.above.end());
            const auto document = documentOf({ committingElements(drawingOf(Wrappers {}), elements) });
            const auto filled = fillModel(modelOf(document), { 45, 45 });
            ASSERT_TRUE(filled);
            for (const QPointF p : c.filled) {
                EXPECT_TRUE(fills(added(filled), p.x(), p.y())) << p.x() << ", " << p.y();
            }
            for (const QPointF p : c.left) {
                EXPECT_FALSE(fills(added(filled), p.x(), p.y()))
                    << p.x() << ", " << p.y() << " lies under a shape above";
            }
        }
    }
}

TEST_F(FillToolTest, AClickBesideOverlappingShapesThatShareEdgesLeavesBothOut)
{
    // Side by side, overlapping, with their top and bottom edges on the same lines.
    const auto document
        = documentOf({ committingElements(drawingOf(Wrappers {}), { rect(80, 100, 70, 70), rect(60, 100, 30, 70) }) });
    const auto filled = fillModel(modelOf(document), { 5, 5 });
    ASSERT_TRUE(filled);
    EXPECT_TRUE(fills(added(filled), 5, 5));
    EXPECT_TRUE(fills(added(filled), 160, 135));
    EXPECT_FALSE(fills(added(filled), 70, 135)) << "the narrow shape alone";
    EXPECT_FALSE(fills(added(filled), 85, 135)) << "both";
    EXPECT_FALSE(fills(added(filled), 120, 135)) << "the wide shape alone";
}

TEST_F(FillToolTest, AHitShapeThatNoMergeChangesStillTakesTheFillColour)
{
    // The ring above leaves the point neither in a hole around it nor outside an outline: no loop takes part.
    const auto document = documentWith({ square(0, 0, 200, Qt::red), ring(10, 10, 100, 60) });
    const auto filled = fillModel(modelOf(document), { 5, 5 });
    ASSERT_TRUE(filled);
    EXPECT_EQ(added(filled).color, document.fillColor);
}

TEST_F(FillToolTest, AClickInAGroupAddsAtTheTopLevel)
{
    const model::Symbol group { { square(0, 0, 50), square(30, 30, 50) } };
    const auto filled = fillModel(modelOf(documentWith({ group })), { 10, 10 });
    ASSERT_TRUE(filled);
    const auto& elements = elementsOf(drawingAt(filled->model.document));
    ASSERT_EQ(elements.size(), 2u);
    ASSERT_TRUE(elements[1].shape());
    EXPECT_FALSE(fills(*elements[1].shape(), 40, 40)) << "the group's upper shape bounds the fill";
}

TEST_F(FillToolTest, NothingToFill)
{
    auto outside = documentWith({ square(0, 0, 10) });
    for (const std::int64_t index : { -1, 1 }) {
        outside.selectedDrawingIndex = index;
        EXPECT_FALSE(fillModel(modelOf(outside), { 5, 5 }));
    }
    EXPECT_FALSE(fillModel(modelOf(documentWith({})), { 5, 5 }));

    const FillTool tool;
    EXPECT_EQ(tool.toolType(), model::DrawingToolType::fill);
    EXPECT_EQ(enabledRecognizers(tool), (EnabledRecognizers { false, true, false }));
}

class ColorPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DrawingVersionManager::shared().reset();
        DrawingThumbnailCache::shared().needsUpdate.clear();
    }
    const ScaledProvider identity { 1 };
};

TEST_F(ColorPickerTest, TheRingFollowsTheTopmostShapeAndReleaseTakesItsColour)
{
    auto document = documentWith(
        { square(0, 0, 100, Qt::red), square(50, 50, 20, Qt::blue), square(200, 0, 10, Qt::green) }, IndexSet { 0, 2 });
    document.selectedTool = model::DrawingToolType::transform;
    const auto began = handlePickerBegan(modelOf(document), identity, { 55, 55 });
    EXPECT_EQ(began.action, DrawingAction::fillColorPicked);
    ASSERT_TRUE(began.model.hasScratch());
    EXPECT_EQ(std::any_cast<PickerToolState>(began.model.scratchState).fillColor, model::Color::solid(Qt::blue));

    const auto gap = handlePickerChanged(began.model, { 150, 150 });
    ASSERT_TRUE(gap);
    EXPECT_FALSE(std::any_cast<PickerToolState>(gap->model.scratchState).fillColor);

    const auto over = handlePickerChanged(gap->model, { 10, 10 });
    const auto ended = handlePickerEnded(over->model);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(ended->model.hasScratch());
    EXPECT_EQ(ended->model.document.fillColor, model::Color::solid(Qt::red));
    const auto& elements = elementsOf(drawingAt(ended->model.document));
    EXPECT_EQ(elements[2].shape()->color, model::Color::solid(Qt::red)) << "selected elements recoloured";
    EXPECT_EQ(elements[1].shape()->color, model::Color::solid(Qt::blue));

    // The tools that select elements recolour them; with the others only the fill colour changes.
    const struct {
        model::DrawingToolType tool;
        bool recolours;
    } tools[] = { { model::DrawingToolType::modify, true }, { model::DrawingToolType::transform, true },
        { model::DrawingToolType::brush, false }, { model::DrawingToolType::fill, false } };
    for (const auto& c : tools) {
        document.selectedTool = c.tool;
        const auto picked = handlePickerEnded(handlePickerBegan(modelOf(document), identity, { 10, 10 }).model);
        ASSERT_TRUE(picked);
        EXPECT_EQ(picked->model.document.fillColor, model::Color::solid(Qt::red));
        const auto before = elementsOf(drawingAt(document))[2].shape()->color;
        EXPECT_EQ(elementsOf(drawingAt(picked->model.document))[2].shape()->color,
            c.recolours ? model::Color::solid(Qt::red) : before)
            << static_cast<int>(c.tool);
    }

    // Released over nothing: the fill colour stays.
    const auto nothing = handlePickerEnded(handlePickerBegan(modelOf(document), identity, { 150, 150 }).model);
    EXPECT_EQ(nothing->model.document.fillColor, document.fillColor);
}

TEST_F(ColorPickerTest, WithoutADragChangedAndEndedDoNothingAndCancelKeepsTheDocument)
{
    const auto document = documentWith({ square(0, 0, 100) });
    EXPECT_FALSE(handlePickerChanged(modelOf(document), { 1, 1 }));
    EXPECT_FALSE(handlePickerEnded(modelOf(document)));
    const auto began = handlePickerBegan(modelOf(document), identity, { 10, 10 });
    const auto cancelled = handlePickerCancelled(began.model);
    EXPECT_EQ(cancelled.model.document, document);
    EXPECT_FALSE(cancelled.model.hasScratch());
    EXPECT_EQ(cancelled.action, DrawingAction::fillColorPicked);
    EXPECT_FALSE(endGestureReducer()(began.model)) << "not a gesture of the tools";

    auto none = document;
    none.selectedDrawingIndex = 5;
    EXPECT_FALSE(
        std::any_cast<PickerToolState>(handlePickerBegan(modelOf(none), identity, { 10, 10 }).model.scratchState)
            .fillColor);
    const std::vector<graphics::DrawingElementPointer> pointers { graphics::drawingElement(square(0, 0, 1)) };
    EXPECT_EQ(elements(pointers, IndexSet { 0, 3 }).size(), 1u);
}

TEST_F(ColorPickerTest, TheRingsBandKeepsItsSizeAtEveryZoom)
{
    for (const auto& [color, expected] :
        { std::pair { QColor(Qt::red), QColor(Qt::red) }, std::pair { QColor(), QColor(Qt::gray) } }) {
        for (const double scale : { 0.5, 1.0, 2.0 }) {
            const ScaledProvider provider(scale);
            auto document = documentWith({ color.isValid() ? square(0, 0, 400, color) : [] {
                auto clear = square(0, 0, 400);
                clear.color = model::Color::clear();
                return clear;
            }() });
            const auto began = handlePickerBegan(modelOf(document), provider, { 100, 100 });
            QImage overlay(200, 200, QImage::Format_ARGB32);
            overlay.fill(Qt::transparent);
            QPainter painter(&overlay);
            drawPickerOverlay(painter, began.model, provider);
            painter.end();
            EXPECT_EQ(overlay.pixelColor(100 + 48, 100), expected) << scale;
            EXPECT_EQ(overlay.pixelColor(100, 100 - 48), expected) << scale;
            EXPECT_EQ(qAlpha(overlay.pixel(100 + 30, 100)), 0) << scale;
            EXPECT_EQ(qAlpha(overlay.pixel(100 + 66, 100)), 0) << scale;
        }
    }
}

TEST_F(ColorPickerTest, OverEmptyCanvasTheRingShowsTheCheckerboardOfTheAppearance)
{
    auto document = documentWith({ square(0, 0, 40, Qt::red), square(60, 60, 40, Qt::blue) }, IndexSet { 0, 1 });
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        const auto began = handlePickerBegan(modelOf(document), identity, { 120, 120 });
        QImage overlay(240, 240, QImage::Format_ARGB32);
        overlay.fill(appearance == platform::ui::Appearance::light ? QColor(242, 242, 247) : QColor(28, 28, 30));
        QPainter painter(&overlay);
        drawPickerOverlay(painter, began.model, identity);
        painter.end();
        const auto& checkerboard = appearance == platform::ui::Appearance::light
            ? common::Constants::lightGreyCheckerboardColor()
            : common::Constants::darkCheckerboardColor();
        QImage tile = checkerboard.textureImage();
        const QColor band = overlay.pixelColor(120 + 48, 120);
        bool inPattern = false;
        for (int y = 0; y < tile.height(); ++y) {
            for (int x = 0; x < tile.width(); ++x) {
                inPattern = inPattern || tile.pixelColor(x, y) == band;
            }
        }
        EXPECT_TRUE(inPattern) << band.name().toStdString();
        overlay.save(platform::testing::artifactPath(
            QStringLiteral("drawing-picker-ring-%1.png")
                .arg(appearance == platform::ui::Appearance::light ? "light" : "dark")));
    }
}

} // namespace
