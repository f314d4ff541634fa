// The drawing editor's pure geometry: how a frame splits over the drawing view's layers, the canvas transforms
// and pan-zoom, and the screen's frames.
#include "DocumentFixtures.hpp"

#include <Drawing/CanvasPanZoom.hpp>
#include <Drawing/DrawingEditorLayout.hpp>
#include <Drawing/DrawingView.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace drawing;
using namespace drawing_test;

Wrappers squares(int count)
{
    Wrappers elements;
    for (int index = 0; index < count; ++index) {
        elements.emplace_back(square(index * 10, 0, 8));
    }
    return elements;
}

TEST(DrawingLayerSpansTest, TheSelectionSplitsTheFrameIntoThreeLayers)
{
    using Span = std::optional<ElementSpan>;
    const struct {
        const char* name;
        int elements;
        std::optional<std::set<std::int64_t>> selection;
        std::int64_t selectedDrawing;
        Span below, selection_, above;
    } cases[] = {
        { "{2, 5} of 8", 8, std::set<std::int64_t> { 2, 5 }, 0, ElementSpan { 0, 2 }, ElementSpan { 2, 6 },
            ElementSpan { 6, 8 } },
        { "first selected", 8, std::set<std::int64_t> { 0 }, 0, std::nullopt, ElementSpan { 0, 1 },
            ElementSpan { 1, 8 } },
        { "second selected", 8, std::set<std::int64_t> { 1, 3 }, 0, ElementSpan { 0, 1 }, ElementSpan { 1, 4 },
            ElementSpan { 4, 8 } },
        { "last selected", 8, std::set<std::int64_t> { 7 }, 0, ElementSpan { 0, 7 }, ElementSpan { 7, 8 },
            std::nullopt },
        { "empty set", 8, std::set<std::int64_t> {}, 0, std::nullopt, ElementSpan { 0, 8 }, std::nullopt },
        { "no selection", 3, std::nullopt, 0, std::nullopt, ElementSpan { 0, 3 }, std::nullopt },
        { "past the last element", 4, std::set<std::int64_t> { 2, 9 }, 0, ElementSpan { 0, 2 },
            ElementSpan { 2, 4 }, std::nullopt },
        { "no frame at -1", 8, std::nullopt, -1, std::nullopt, std::nullopt, std::nullopt },
        { "no frame past the end", 8, std::nullopt, 1, std::nullopt, std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        auto document = documentWith(squares(c.elements), c.selection);
        document.selectedDrawingIndex = c.selectedDrawing;
        const auto spans = drawingLayerSpans(document);
        EXPECT_EQ(spans.below, c.below) << c.name;
        EXPECT_EQ(spans.selection, c.selection_) << c.name;
        EXPECT_EQ(spans.above, c.above) << c.name;
    }
}

TEST(DrawingLayerSpansTest, AFrameWithoutElementsHasAnEmptyMiddleLayer)
{
    const auto spans = drawingLayerSpans(documentOf({ drawingOf(std::nullopt) }));
    EXPECT_EQ(spans.selection, (ElementSpan { 0, 0 }));
}

TEST(CanvasViewTransformsTest, TheCentreShowsInTheMiddleAndTheRendererSpansMinusOneToOne)
{
    const auto transforms = canvasViewTransforms(QSizeF(400, 200), QPointF(10, 20), 2);
    EXPECT_EQ(transforms.canvasToView.map(QPointF(10, 20)), QPointF(200, 100));
    EXPECT_EQ(transforms.canvasToView.map(QPointF(20, 20)), QPointF(220, 100));
    EXPECT_EQ(transforms.viewToCanvas.map(QPointF(220, 100)), QPointF(20, 20));
    // View corners: top left is (-1, 1), bottom right (1, -1).
    EXPECT_EQ(transforms.canvasToViewToRenderer.map(transforms.viewToCanvas.map(QPointF(0, 0))), QPointF(-1, 1));
    EXPECT_EQ(transforms.canvasToViewToRenderer.map(transforms.viewToCanvas.map(QPointF(400, 200))), QPointF(1, -1));
}

// Runs a gesture through the reducers on a model, as the store would.
DrawingModel runPanZoom(DrawingModel model, const CanvasViewTransforms& transforms, const QPointF& start,
    const std::vector<std::pair<QPointF, double>>& moves, platform::ui::GestureState end)
{
    struct Provider : common::CanvasTransformProvider {
        CanvasViewTransforms transforms;
        QTransform viewToCanvasTransform() const override { return transforms.viewToCanvas; }
        QTransform canvasToViewTransform() const override { return transforms.canvasToView; }
        QTransform canvasToViewToRendererTransform() const override { return transforms.canvasToViewToRenderer; }
    } provider;
    provider.transforms = transforms;
    using platform::ui::GestureState;
    const auto apply = [&](const DrawingReducer& reducer) {
        if (auto next = reducer(model)) {
            EXPECT_EQ(next->action, DrawingAction::viewCenterScale);
            model = next->model;
        }
    };
    apply(panZoomReducer(GestureState::began, start, 1, provider));
    for (const auto& [location, scale] : moves) {
        apply(panZoomReducer(GestureState::changed, location, scale, provider));
    }
    apply(panZoomReducer(end, moves.empty() ? start : moves.back().first, 1, provider));
    return model;
}

TEST(CanvasPanZoomTest, ThePointUnderThePointerStaysUnderIt)
{
    const QSizeF view(640, 480);
    const struct {
        QPointF center;
        double scale;
        QPointF start;
        QPointF end;
        double pinch;
    } cases[] = {
        { { 0, 0 }, 1, { 100, 100 }, { 160, 90 }, 1 },
        { { 0, 0 }, 1, { 320, 240 }, { 320, 240 }, 3 },
        { { -250, 80 }, 0.3, { 10, 470 }, { 600, 20 }, 0.1 },
        { { 1e4, -3e3 }, 12, { 500, 100 }, { 120, 300 }, 1.6 },
    };
    for (const auto& c : cases) {
        DrawingModel model { documentWith({}).setViewCenterScale(c.center, c.scale), {}, std::nullopt };
        const auto before = canvasViewTransforms(view, c.center, c.scale);
        const QPointF anchor = before.viewToCanvas.map(c.start);
        const auto after = runPanZoom(model, before, c.start, { { (c.start + c.end) / 2, 1 + (c.pinch - 1) / 2 },
                                                                  { c.end, c.pinch } },
            platform::ui::GestureState::ended);
        EXPECT_FALSE(after.hasScratch());
        EXPECT_DOUBLE_EQ(after.document.viewScale, c.scale * c.pinch);
        const auto shown = canvasViewTransforms(view, after.document.viewCenter, after.document.viewScale);
        const QPointF landed = shown.canvasToView.map(anchor);
        EXPECT_NEAR(landed.x(), c.end.x(), 1e-6 * std::max(1.0, std::abs(c.center.x()) * c.scale));
        EXPECT_NEAR(landed.y(), c.end.y(), 1e-6 * std::max(1.0, std::abs(c.center.y()) * c.scale));
    }
}

TEST(CanvasPanZoomTest, TheZoomStopsAtTwentyTimesWithThePointStillUnderThePointer)
{
    const QSizeF view(640, 480);
    const QPointF start(500, 100);
    const QPointF end(120, 300);
    const struct {
        double scale;
        double pinch;
        double zoom;
    } cases[] = {
        { 1, 100, 20 },
        { 12, 7.5, 20 },
        { 19, 1.2, 20 },
        { 20, 0.5, 10 },
        { 100, 1, 20 }, // a document kept from before the limit comes back within it
        { 0.01, 1e6, 20 },
    };
    for (const auto& c : cases) {
        const DrawingModel model { documentWith({}).setViewCenterScale({ 40, -30 }, c.scale), {}, std::nullopt };
        const auto before = canvasViewTransforms(view, { 40, -30 }, c.scale);
        const QPointF anchor = before.viewToCanvas.map(start);
        const auto after = runPanZoom(model, before, start, { { end, c.pinch } }, platform::ui::GestureState::ended);
        EXPECT_DOUBLE_EQ(after.document.viewScale, c.zoom) << c.scale << " x " << c.pinch;
        const QPointF landed
            = canvasViewTransforms(view, after.document.viewCenter, after.document.viewScale).canvasToView.map(anchor);
        EXPECT_NEAR(landed.x(), end.x(), 1e-6) << c.scale << " x " << c.pinch;
        EXPECT_NEAR(landed.y(), end.y(), 1e-6) << c.scale << " x " << c.pinch;
    }
}

TEST(CanvasPanZoomTest, CancelKeepsTheLastViewAndBadScalesChangeNothing)
{
    const QSizeF view(400, 300);
    const DrawingModel model { documentWith({}), {}, std::nullopt };
    const auto transforms = canvasViewTransforms(view, QPointF(), 1);
    const auto cancelled = runPanZoom(
        model, transforms, { 100, 100 }, { { { 150, 100 }, 2 } }, platform::ui::GestureState::cancelled);
    EXPECT_FALSE(cancelled.hasScratch());
    EXPECT_EQ(cancelled.document.viewScale, 2);

    const double infinity = std::numeric_limits<double>::infinity();
    for (const double scale : { 0.0, -1.0, infinity, std::nan(""), 1e308 * 1e10 }) {
        const auto after = runPanZoom(
            model, transforms, { 100, 100 }, { { { 120, 100 }, 2 }, { { 130, 100 }, scale } },
            platform::ui::GestureState::ended);
        EXPECT_EQ(after.document.viewScale, 2) << scale << ": the last good change stays";
        EXPECT_TRUE(std::isfinite(after.document.viewCenter.x()));
    }
    const auto farAway = runPanZoom(model, transforms, { 100, 100 },
        { { { std::numeric_limits<double>::max(), 0 }, 1e-300 } }, platform::ui::GestureState::ended);
    EXPECT_EQ(farAway.document.viewCenter, QPointF()) << "a centre that overflows is refused";
}

TEST(DrawingEditorLayoutTest, UpperBarHeight)
{
    using platform::ui::SizeClass;
    const platform::ui::TraitCollection regular { SizeClass::regular, SizeClass::regular };
    const platform::ui::TraitCollection landscapePhone { SizeClass::compact, SizeClass::compact };
    EXPECT_EQ(drawingEditorUpperBarHeight(32, regular), 40);
    EXPECT_EQ(drawingEditorUpperBarHeight(50, regular), 50);
    EXPECT_EQ(drawingEditorUpperBarHeight(std::nullopt, regular), 44);
    EXPECT_EQ(drawingEditorUpperBarHeight(std::nullopt, landscapePhone), 40);
}

TEST(DrawingEditorLayoutTest, CollapsingTheTimelineGrowsTheCanvasBySixty)
{
    const QRect view(0, 0, 800, 600);
    const QRect safe(20, 10, 760, 570);
    const auto shown = drawingEditorLayout(view, safe, 44, 44, 0);
    EXPECT_EQ(shown.upperBar, QRect(20, 10, 760, 44));
    EXPECT_EQ(shown.timeline, QRect(20, 520, 760, 60));
    EXPECT_EQ(shown.lowerBar, QRect(20, 476, 760, 44));
    EXPECT_EQ(shown.canvas, QRect(20, 54, 760, 422));
    EXPECT_EQ(shown.fillers[0], QRect(0, 0, 800, 10));
    EXPECT_EQ(shown.fillers[3], QRect(0, 580, 800, 20));
    const auto collapsed = drawingEditorLayout(view, safe, 44, 88, 60);
    EXPECT_EQ(collapsed.timeline.top(), 580) << "below the safe area";
    EXPECT_EQ(collapsed.lowerBar, QRect(20, 492, 760, 88));
    EXPECT_EQ(collapsed.canvas.height(), 422 - 44 + 60);
}

} // namespace
