// Handle and segment drags of the node modify tool: smoothness kept and broken, the detent with its impact, the
// segment reshaped through the finger.
#include "CanvasFixtures.hpp"
#include "DocumentFixtures.hpp"

#include <Drawing/DocumentEditing.hpp>
#include <Drawing/DrawingOperations.hpp>
#include <Drawing/NodeDrags.hpp>

#include <Graphics/NodeOperations.hpp>
#include <Graphics/PathOperations.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace drawing;
using namespace drawing_test;
using graphics::NodeHandleType;
using graphics::Point;

// A closed path whose first node sits at (100, 100) with the given handles.
model::DrawingSequenceDocument nodeDocument(std::optional<Point> in, std::optional<Point> out, double viewScale = 1)
{
    model::Path path;
    path.isClosed = true;
    path.nodes = { graphics::makeNode({ 100, 100 }, in, out), graphics::makeNode({ 200, 100 }, {}, {}),
        graphics::makeNode({ 150, 200 }, {}, {}) };
    model::Shape shape;
    shape.paths = { path };
    shape.color = model::Color::solid(Qt::red);
    auto document = documentWith({ shape }, IndexSet { 0 });
    document.selectedNodeAddresses = std::vector<NodeAddress> { { 0, 0, 0 } };
    document.viewScale = viewScale;
    return document;
}

model::Node firstNode(const model::DrawingSequenceDocument& document)
{
    return *node(drawingAt(document), { 0, 0, 0 });
}

QPointF at(const std::optional<model::FloatPoint>& point)
{
    return { point->x, point->y };
}

DragHandleToolState grabbing(
    const model::DrawingSequenceDocument& document, NodeHandleType type, const FixedCanvas& canvas = FixedCanvas())
{
    const auto node = firstNode(document);
    const auto& handle = type == NodeHandleType::outHandle ? node.outHandle : node.inHandle;
    auto state = DragHandleToolState::make(
        node, type, { 0, 0, 0 }, document, canvas, canvas.canvasToViewTransform().map(at(handle)));
    EXPECT_TRUE(state);
    return *state;
}

TEST(NodeDrags, AStillFingerChangesNeitherHandleNorSegment)
{
    const auto document = nodeDocument(Point { 60, 100 }, Point { 100, 60 });
    const auto grabbed = grabbing(document, NodeHandleType::outHandle);
    EXPECT_EQ(firstNode(grabbed.updating(false, { 100, 60 }).document), firstNode(document));
    EXPECT_FALSE(DragHandleToolState::make(firstNode(nodeDocument(Point { 60, 100 }, std::nullopt)),
        NodeHandleType::outHandle, { 0, 0, 0 }, document, FixedCanvas(), {}))
        << "a handle the node lacks";

    // The segment from (100, 100) to (200, 100), grabbed at t = 0.5: A and B are the control points themselves.
    const auto segment
        = graphics::Segment::make(Point { 100, 100 }, Point { 120, 80 }, Point { 180, 80 }, Point { 200, 100 });
    const QPointF middle = segment->point(0.5)->toQPointF();
    const DragSegmentToolState drag(
        document, FixedCanvas(), *segment, { 0, 0, 0 }, middle + QPointF(0, 3), 0.5, middle);
    const auto still = drag.updating(middle + QPointF(0, 3));
    const auto reshaped
        = graphics::makeSegment(firstNode(still.document), *node(drawingAt(still.document), { 0, 0, 1 }));
    EXPECT_NEAR(reshaped->x1, 120, 1e-4);
    EXPECT_NEAR(reshaped->y1, 80, 1e-4);
    EXPECT_NEAR(reshaped->x2, 180, 1e-4);
    EXPECT_NEAR(reshaped->y2, 80, 1e-4);
}

TEST(NodeDrags, ASmoothNodeStaysSmoothUntilTheAlternateModeBreaksIt)
{
    const auto document = nodeDocument(Point { 60, 100 }, Point { 140, 100 });
    const auto grabbed = grabbing(document, NodeHandleType::outHandle);
    const auto turned = grabbed.updating(false, { 140, 140 });
    const auto node = firstNode(turned.document);
    EXPECT_EQ(at(node.outHandle), QPointF(140, 140));
    EXPECT_NEAR(std::hypot(node.inHandle->x - 100, node.inHandle->y - 100), 40, 1e-3) << "its length kept";
    EXPECT_TRUE(graphics::isSmooth(node));

    const auto broken = turned.updating(true, { 140, 150 });
    EXPECT_EQ(at(firstNode(broken.document).inHandle), QPointF(60, 100)) << "back where it began";
    EXPECT_FALSE(graphics::isSmooth(firstNode(broken.document)));
    EXPECT_TRUE(graphics::isSmooth(firstNode(broken.updating(false, { 140, 150 }).document))) << "and smooth again";
}

TEST(NodeDrags, ACornersHandleSnapsIntoLineWithOneImpactOnEntering)
{
    // The in handle points left: the line runs along y = 100 to the right of the node.
    const auto document = nodeDocument(Point { 60, 100 }, Point { 100, 60 });
    auto state = grabbing(document, NodeHandleType::outHandle);
    const auto generator = state._feedbackGenerator;
    struct Step {
        double offLine;
        bool snapped;
        int impacts;
        int preparations;
    };
    const Step steps[] = {
        { 20, false, 0, 0 },
        { 10, false, 0, 1 },
        { 5, true, 1, 1 },
        { 4, true, 1, 1 },
        { 3, true, 1, 1 },
        { 2, true, 1, 1 },
        { 5, true, 1, 1 },
        { 7, false, 1, 2 },
        { 5, true, 2, 2 },
    };
    for (const Step& step : steps) {
        state = state.updating(false, { 140, 100 + step.offLine });
        EXPECT_EQ(state._isAtDetent, step.snapped) << step.offLine;
        EXPECT_EQ(generator->impacts(), step.impacts) << step.offLine;
        EXPECT_EQ(generator->preparations(), step.preparations) << step.offLine;
        const auto handle = at(firstNode(state.document).outHandle);
        EXPECT_EQ(std::abs(handle.y() - 100) < 1e-3, step.snapped) << step.offLine;
    }
    EXPECT_EQ(generator->style(), ImpactFeedbackGenerator::Style::light);

    // With the alternate mode it follows the finger without snapping.
    const auto free = grabbing(document, NodeHandleType::outHandle).updating(true, { 140, 103 });
    EXPECT_EQ(at(firstNode(free.document).outHandle), QPointF(140, 103));
    // A node with no other handle never snaps.
    const auto lonely = grabbing(nodeDocument(std::nullopt, Point { 100, 60 }), NodeHandleType::outHandle);
    EXPECT_FALSE(lonely.updating(false, { 140, 101 })._isAtDetent);
}

TEST(NodeDrags, TheDetentIsSixViewPointsAtEveryZoom)
{
    const FixedCanvas zoomed(2);
    const auto document = nodeDocument(Point { 60, 100 }, Point { 100, 60 }, 2);
    const auto grabbed = grabbing(document, NodeHandleType::outHandle, zoomed);
    const auto view = [&](double x, double y) { return zoomed.canvasToViewTransform().map(QPointF(x, y)); };
    EXPECT_TRUE(grabbed.updating(false, view(140, 102.9))._isAtDetent) << "2.9 units are 5.8 view points";
    EXPECT_FALSE(grabbed.updating(false, view(140, 103.1))._isAtDetent) << "3.1 units are 6.2 view points";
}

TEST(NodeDrags, ASegmentFollowsTheFingerThroughItsGrabbedPoint)
{
    const auto document = documentWith({ square(0, 0, 100) }, IndexSet { 0 });
    struct Case {
        const char* name;
        double t;
        QPointF by;
        double w;
    };
    const Case cases[] = {
        { "the middle, sideways", 0.5, { 10, 0 }, 0.5 },
        { "the middle, bent off the line", 0.5, { 0, -20 }, 0.5 },
        { "near the start", 0.1, { 0, -20 }, 0.004 },
        { "near the end", 0.8, { 0, -20 }, 1 - 0.5 * std::pow(0.4, 3) },
    };
    for (const Case& c : cases) {
        const auto straight
            = graphics::Segment::make(Point { 0, 0 }, Point { 0, 0 }, Point { 100, 0 }, Point { 100, 0 });
        const QPointF grabbed = straight->point(c.t)->toQPointF();
        const DragSegmentToolState drag(document, FixedCanvas(), *straight, { 0, 0, 0 }, grabbed, c.t, grabbed);
        EXPECT_NEAR(drag._w, c.w, 1e-12) << c.name;
        EXPECT_NEAR(drag._v, 1 - c.w, 1e-12) << c.name;
        const auto moved = drag.updating(grabbed + c.by);
        const auto start = firstNode(moved.document);
        const auto end = *node(drawingAt(moved.document), { 0, 0, 1 });
        ASSERT_TRUE(start.outHandle) << c.name << ": the straight segment bends";
        ASSERT_TRUE(end.inHandle) << c.name;
        const auto reshaped = graphics::makeSegment(start, end);
        const auto through = reshaped->point(c.t)->toQPointF();
        EXPECT_NEAR(through.x(), grabbed.x() + c.by.x(), 1e-3) << c.name;
        EXPECT_NEAR(through.y(), grabbed.y() + c.by.y(), 1e-3) << c.name;
        if (c.t == 0.5) {
            EXPECT_NEAR(reshaped->x1 - 0, reshaped->x2 - 100, 1e-4) << c.name << ": both control points alike";
            EXPECT_NEAR(reshaped->y1, reshaped->y2, 1e-4) << c.name;
        }
    }
    // An address that no longer resolves keeps the state.
    const auto straight = graphics::Segment::make(Point { 0, 0 }, Point { 0, 0 }, Point { 100, 0 }, Point { 100, 0 });
    const DragSegmentToolState lost(document, FixedCanvas(), *straight, { 5, 0, 0 }, { 50, 0 }, 0.5, { 50, 0 });
    EXPECT_EQ(lost.updating({ 60, 10 }).document, document);
}

} // namespace
