// Brush and eraser strokes: dots, pressure start-up, outlines, the eraser, previews and the gesture life cycle.
#include "DocumentFixtures.hpp"

#include <Drawing/DocumentEditing.hpp>
#include <Drawing/StrokeTool.hpp>

#include <Graphics/PathOperations.hpp>
#include <Graphics/ShapeOperations.hpp>

#include <Common/Constants.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <AppearanceScreenshots.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <QPainter>

namespace {

using namespace drawing;
using namespace drawing_test;
using platform::ui::Touch;
using platform::ui::TouchType;

Touch pen(double force, double timestamp)
{
    Touch touch;
    touch.type = TouchType::pencil;
    touch.force = force;
    touch.timestamp = timestamp;
    return touch;
}

model::DrawingSequenceDocument pressureDocument(Wrappers elements = {})
{
    auto document = documentWith(std::move(elements));
    document.isPressureEnabled = true;
    document.brushSize = 10;
    return document;
}

const model::Shape& lastShape(const model::DrawingSequenceDocument& document)
{
    return *elementsOf(drawingAt(document)).back().shape();
}

QRectF shapeBox(const model::Shape& shape)
{
    return graphics::boundingBox(shape).rect();
}

bool anyPainted(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

class StrokeToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DrawingVersionManager::shared().reset();
        DrawingThumbnailCache::shared().needsUpdate.clear();
    }
};

TEST_F(StrokeToolTest, ATapWithTheBrushAddsADotOfTheBrushWidth)
{
    auto document = documentWith({ square(0, 0, 5) });
    document.brushSize = 10;
    const auto finished = BrushToolState(document, StrokeToolType::brush, std::nullopt, { 50, 40 }, std::nullopt)
                              .finishing(QTransform());
    ASSERT_EQ(elementsOf(drawingAt(finished.document)).size(), 2u);
    EXPECT_EQ(finished.document.selectedElementIndexSet, IndexSet { 1 });
    const auto box = shapeBox(lastShape(finished.document));
    EXPECT_NEAR(box.center().x(), 50, 0.6);
    EXPECT_NEAR(box.center().y(), 40, 0.6);
    EXPECT_NEAR(box.width(), 10, 1.5);
    EXPECT_EQ(lastShape(finished.document).color, document.fillColor);
    EXPECT_EQ(lastShape(finished.document).paths.size(), 1u);
}

TEST_F(StrokeToolTest, ATapWithTheEraserCutsADotOutOfTheSelectedDrawing)
{
    auto document = documentWith({ square(0, 0, 100) }, IndexSet { 0 });
    document.eraserSize = 10;
    const auto finished = BrushToolState(document, StrokeToolType::eraser, std::nullopt, { 50, 50 }, std::nullopt)
                              .finishing(QTransform());
    const auto& elements = elementsOf(drawingAt(finished.document));
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].shape()->paths.size(), 2u) << "the square with a hole";
    EXPECT_FALSE(finished.document.selectedElementIndexSet);
    EXPECT_NE(drawingAt(finished.document).version, drawingAt(document).version);

    auto withoutDrawing = document;
    withoutDrawing.selectedDrawingIndex = 3;
    EXPECT_EQ(BrushToolState(withoutDrawing, StrokeToolType::eraser, std::nullopt, { 50, 50 }, std::nullopt)
                  .finishing(QTransform())
                  .document,
        withoutDrawing);
}

TEST_F(StrokeToolTest, AStrokeWiderThanTheViewIsOutlinedOnlyAsFarAsTheViewShows)
{
    // A size-60 brush at 100 times: a dot 6000 view points across on a view of 300 by 200.
    auto document = documentWith({});
    document.brushSize = 60;
    document.eraserSize = 60;
    document.viewScale = 100;
    document.isPressureEnabled = true;
    const StrokeView view { { 300, 200 }, 2 };
    const QRectF shown = QRectF(0, 0, 300, 200).adjusted(-8, -8, 8, 8);
    const struct {
        const char* name;
        StrokeToolType type;
        std::optional<Touch> touch;
    } cases[] = {
        { "brush", StrokeToolType::brush, std::nullopt },
        { "pen", StrokeToolType::brush, pen(1, 0) },
    };
    for (const auto& c : cases) {
        auto state = BrushToolState(document, c.type, c.touch, { 150, 100 }, view);
        state = state.addingPoint({ 160, 100 }, c.touch ? std::optional(pen(1, 0.01)) : std::nullopt);
        const auto finished = state.finishing(QTransform::fromScale(0.01, 0.01));
        ASSERT_EQ(elementsOf(drawingAt(finished.document)).size(), 1u) << c.name;
        const QRectF box = shapeBox(lastShape(finished.document));
        const QRectF canvasShown(shown.topLeft() / 100, shown.bottomRight() / 100);
        EXPECT_TRUE(canvasShown.contains(box)) << c.name << ": " << box.width() << " x " << box.height();
        EXPECT_GT(box.width(), 3) << c.name << ": the whole view covered";
        EXPECT_GT(box.height(), 2) << c.name;
    }

    // The eraser's cut is bounded the same way: what lies beyond the view stays.
    auto withSquares = documentWith({ square(1, 1, 1), square(-20, 1, 2) });
    withSquares.eraserSize = 60;
    withSquares.viewScale = 100;
    const auto erased = BrushToolState(withSquares, StrokeToolType::eraser, std::nullopt, { 150, 100 }, view)
                            .finishing(QTransform::fromScale(0.01, 0.01));
    const auto& left = elementsOf(drawingAt(erased.document));
    ASSERT_EQ(left.size(), 1u) << "the square in view erased";
    EXPECT_EQ(shapeBox(*left[0].shape()), QRectF(-20, 1, 2, 2));
}

TEST_F(StrokeToolTest, APenStrokeStartsUpBeforeItVariesItsWidth)
{
    const auto document = pressureDocument();
    BrushToolState state(document, StrokeToolType::brush, pen(0.5, 5000), { 10, 10 }, StrokeView { { 200, 100 }, 2 });
    ASSERT_TRUE(state.pencilPoints);
    EXPECT_EQ(state.startTime, 5000) << "the touches' own clock";
    EXPECT_EQ(state.pencilPoints->front().scaledBrushSize, 5);
    ASSERT_TRUE(state.offscreenContext);
    EXPECT_EQ(state.offscreenContext->size(), QSize(400, 200));

    state = state.addingPoint({ 20, 10 }, pen(0.52, 5000.1));
    state = state.addingPoint({ 30, 12 }, pen(0.54, 5000.2));
    EXPECT_FALSE(state.isPressureAdjusted);
    EXPECT_FALSE(anyPainted(*state.offscreenContext)) << "nothing shown during start-up";

    const auto shortStroke = state.finishing(QTransform());
    ASSERT_TRUE(shortStroke.pencilPoints);
    for (const auto& point : *shortStroke.pencilPoints) {
        EXPECT_DOUBLE_EQ(point.scaledBrushSize, 5.4) << "a short stroke has the width of its last point";
    }

    state = state.addingPoint({ 40, 14 }, pen(0.9, 5000.3));
    EXPECT_TRUE(state.isPressureAdjusted);
    EXPECT_TRUE(anyPainted(*state.offscreenContext));
    for (const auto& point : *state.pencilPoints) {
        EXPECT_DOUBLE_EQ(point.scaledBrushSize, 9);
    }
    state = state.addingPoint({ 50, 14 }, pen(0.3, 5000.4));
    EXPECT_DOUBLE_EQ(state.pencilPoints->back().scaledBrushSize, (14 * 9 + 3) / 15.0) << "a moving average";
    EXPECT_TRUE(state.addingPoint({ 60, 14 }, std::nullopt).pencilPoints->size() == state.pencilPoints->size());

    // Time alone ends the start-up too.
    BrushToolState slow(document, StrokeToolType::brush, pen(0.5, 1), { 10, 10 }, std::nullopt);
    EXPECT_TRUE(slow.addingPoint({ 20, 10 }, pen(0.5, 1.3)).isPressureAdjusted);
}

TEST_F(StrokeToolTest, APressureChangeOfMoreThanATenthEndsTheStartUp)
{
    const struct {
        double force;
        bool adjusted;
    } cases[] = { { 0.5, false }, { 0.54, false }, { 0.56, true }, { 0.44, true }, { 0.46, false } };
    for (const auto& c : cases) {
        BrushToolState state(pressureDocument(), StrokeToolType::brush, pen(0.5, 10), { 10, 10 }, std::nullopt);
        EXPECT_EQ(state.addingPoint({ 20, 10 }, pen(c.force, 10.05)).isPressureAdjusted, c.adjusted) << c.force;
    }
}

TEST_F(StrokeToolTest, WhoUsesPressure)
{
    auto document = pressureDocument();
    const struct {
        const char* name;
        StrokeToolType type;
        std::optional<Touch> touch;
        bool pressureOn;
        bool pressure;
    } cases[] = {
        { "pen brush", StrokeToolType::brush, pen(1, 0), true, true },
        { "pen eraser", StrokeToolType::eraser, pen(1, 0), true, false },
        { "finger brush", StrokeToolType::brush, std::nullopt, true, false },
        { "pen brush, pressure off", StrokeToolType::brush, pen(1, 0), false, false },
    };
    for (const auto& c : cases) {
        document.isPressureEnabled = c.pressureOn;
        const BrushToolState state(document, c.type, c.touch, { 0, 0 }, std::nullopt);
        EXPECT_EQ(state.isPressureEnabled, c.pressure) << c.name;
        EXPECT_EQ(state.pencilPoints.has_value(), c.pressure) << c.name;
        EXPECT_EQ(state.path != nullptr, !c.pressure) << c.name;
    }
}

TEST_F(StrokeToolTest, StraightPenStrokesAddTheirShape)
{
    for (const QPointF end : { QPointF(80, 20), QPointF(20, 80) }) {
        BrushToolState state(pressureDocument(), StrokeToolType::brush, pen(0.5, 0), { 20, 20 }, std::nullopt);
        state = state.addingPoint((QPointF(20, 20) + end) / 2, pen(0.5, 0.01));
        state = state.addingPoint(end, pen(0.5, 0.02));
        const auto finished = state.finishing(QTransform());
        ASSERT_EQ(elementsOf(drawingAt(finished.document)).size(), 1u) << end.x();
        const auto box = shapeBox(lastShape(finished.document));
        EXPECT_NEAR(box.width() + box.height(), 60 + 2 * 5, 3);
    }
}

TEST_F(StrokeToolTest, AStrokeThatCrossesItselfHasAHole)
{
    auto document = documentWith({});
    document.brushSize = 4;
    document.fillColor = model::Color::clear();
    BrushToolState state(document, StrokeToolType::brush, std::nullopt, { 10, 10 }, std::nullopt);
    for (const QPointF point : { QPointF(60, 10), QPointF(60, 60), QPointF(10, 60), QPointF(10, 5) }) {
        state = state.addingPoint(point, std::nullopt);
    }
    const auto finished = state.finishing(QTransform::fromTranslate(100, 0));
    const auto& shape = lastShape(finished.document);
    ASSERT_EQ(shape.paths.size(), 2u);
    EXPECT_GT(graphics::signedArea(shape.paths[0]), 0);
    EXPECT_LT(graphics::signedArea(shape.paths[1]), 0);
    EXPECT_NEAR(shapeBox(shape).left(), 108, 2) << "mapped into the canvas";
    EXPECT_TRUE(shape.color.isClear());
}

TEST_F(StrokeToolTest, PreviewsInTheFillColourOrGrey)
{
    auto document = documentWith({});
    document.brushSize = 6;
    for (const auto& [color, expected] : { std::pair { model::Color::solid(Qt::red), QColor(Qt::red) },
             std::pair { model::Color::clear(), QColor(Qt::gray) } }) {
        document.fillColor = color;
        auto state = BrushToolState(document, StrokeToolType::brush, std::nullopt, { 10, 20 }, std::nullopt)
                         .addingPoint({ 50, 20 }, std::nullopt);
        QImage overlay(60, 40, QImage::Format_ARGB32);
        overlay.fill(Qt::transparent);
        QPainter painter(&overlay);
        state.draw(painter);
        painter.end();
        EXPECT_EQ(overlay.pixelColor(30, 20), expected);
        EXPECT_EQ(qAlpha(overlay.pixel(30, 30)), 0);
    }
}

TEST_F(StrokeToolTest, TheEraserPreviewsInTheCheckerboardOfTheAppearanceAndPenStrokesFromTheirBitmap)
{
    auto document = documentWith({});
    document.eraserSize = 24;
    document.brushSize = 12;
    document.isPressureEnabled = true;
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        const auto eraser = BrushToolState(document, StrokeToolType::eraser, std::nullopt, { 20, 40 }, std::nullopt)
                                .addingPoint({ 180, 40 }, std::nullopt);
        auto pencil
            = BrushToolState(document, StrokeToolType::brush, pen(0.3, 0), { 20, 100 }, StrokeView { { 200, 140 }, 1 });
        for (int i = 1; i <= 16; ++i) {
            pencil = pencil.addingPoint({ 20.0 + 10 * i, 100 + 10 * std::sin(i / 2.0) }, pen(0.3 + 0.04 * i, 0.02 * i));
        }
        QImage overlay(200, 140, QImage::Format_ARGB32);
        overlay.fill(appearance == platform::ui::Appearance::light ? QColor(242, 242, 247) : QColor(28, 28, 30));
        QPainter painter(&overlay);
        eraser.draw(painter);
        pencil.draw(painter);
        painter.end();
        const auto tile
            = (appearance == platform::ui::Appearance::light ? common::Constants::lightGreyCheckerboardColor()
                                                             : common::Constants::darkCheckerboardColor())
                  .textureImage();
        std::set<QRgb> tileColours;
        for (int y = 0; y < tile.height(); ++y) {
            for (int x = 0; x < tile.width(); ++x) {
                tileColours.insert(tile.pixel(x, y) | 0xff000000);
            }
        }
        for (const int x : { 40, 90, 140 }) {
            EXPECT_TRUE(tileColours.contains(overlay.pixel(x, 40) | 0xff000000)) << x;
        }
        EXPECT_EQ(
            overlay.pixelColor(100, 100 + static_cast<int>(std::lround(10 * std::sin(4.0)))), QColor(Qt::blue).toRgb())
            << "the pen stroke from its preview bitmap";
        overlay.save(platform::testing::artifactPath(
            QStringLiteral("drawing-stroke-previews-%1.png")
                .arg(appearance == platform::ui::Appearance::light ? "light" : "dark")));
    }
}

TEST_F(StrokeToolTest, TheToolOffersStrokeAndTapAndDrawsOnlyItsOwnStroke)
{
    const StrokeTool brush(StrokeToolType::brush);
    const StrokeTool eraser(StrokeToolType::eraser);
    EXPECT_EQ(brush.toolType(), model::DrawingToolType::brush);
    EXPECT_EQ(eraser.toolType(), model::DrawingToolType::eraser);
    EXPECT_EQ(enabledRecognizers(brush), (EnabledRecognizers { true, true, false }));

    struct Provider : common::CanvasTransformProvider {
        QTransform viewToCanvasTransform() const override { return {}; }
        QTransform canvasToViewTransform() const override { return {}; }
        QTransform canvasToViewToRendererTransform() const override { return {}; }
    } provider;
    QImage overlay(40, 40, QImage::Format_ARGB32);
    overlay.fill(Qt::transparent);
    QPainter painter(&overlay);
    brush.draw(painter, DrawingModel { documentWith({}), {}, std::nullopt }, provider);
    painter.end();
    EXPECT_FALSE(anyPainted(overlay));
}

TEST_F(StrokeToolTest, ACancelledStrokeRestoresTheStartDocument)
{
    const auto document = documentWith({ square(0, 0, 5) });
    BrushToolState state(document, StrokeToolType::brush, std::nullopt, { 10, 10 }, std::nullopt);
    state.document = documentWith({});
    const DrawingModel model { state.document, makeScratch(state), std::nullopt };
    const auto cancelled = cancelGestureReducer()(model);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->model.document, document);
    EXPECT_FALSE(cancelled->model.hasScratch());
    EXPECT_EQ(cancelled->action, DrawingAction::elementAddedOrRemoved);
}

} // namespace
