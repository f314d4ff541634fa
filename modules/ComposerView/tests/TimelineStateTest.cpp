#include "TimelineFixtures.hpp"

#include <ComposerView/TimelineState.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/DocumentEdits.hpp>

#include <platform/reactive/Subjects.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace composer_view_test {
namespace {

using composer_view::TimelineGestureRecognizerInfo;
using composer_view::TimelineState;
using composer_view::TimelineTrackOperation;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using platform::ui::GestureState;

const model::ComposedElement& layerOf(const model::CompositionDocument& document, const QUuid& id)
{
    const auto& layers = document.composition.composedElements;
    return *std::find_if(layers.begin(), layers.end(), [&](const auto& layer) { return layer.id == id; });
}

std::vector<std::int64_t> nodeTicks(const model::ComposedElement& layer)
{
    std::vector<std::int64_t> ticks;
    for (const auto& node : dynamic_cast<const rendering_model::SegmentedRenderingModel&>(*layer.renderingModel).nodes()) {
        ticks.push_back(node->tick());
    }
    return ticks;
}

// One drag on a fake strip, event by event, with the finger given in superview x and content y.
struct Drag {
    Drag(model::CompositionDocument document, QUuid id, TimelineTrackOperation operation,
        std::optional<std::int64_t> nodeIndex = std::nullopt, bool isSimpleUIStyle = false, QSizeF size = { 400, 137 })
        : scrollView(size)
        , state { std::move(document), ComposerStateMutation::stateInitialized, {}, {} }
        , id(id)
        , operation(operation)
        , nodeIndex(nodeIndex)
        , isSimpleUIStyle(isSimpleUIStyle)
    {
    }

    TimelineGestureRecognizerInfo info(GestureState gestureState, double x, double y)
    {
        return { gestureState, id, operation, nodeIndex, scrollView.contentPoint(x, y), &scrollView, [this] {
                    ++pulses;
                    return acceptsPulse;
                } };
    }

    bool send(GestureState gestureState, double x, double y = 20)
    {
        auto next = composer_view::applyTimelineTrack(state, info(gestureState, x, y), isSimpleUIStyle);
        if (next) {
            state = *next;
        }
        return next.has_value();
    }

    const TimelineState& timeline() const { return std::any_cast<const TimelineState&>(state.scratchState); }
    const model::ComposedElement& layer(const QUuid& layerId) const { return layerOf(state.document, layerId); }

    FakeTimelineScrollView scrollView;
    ComposerState state;
    QUuid id;
    TimelineTrackOperation operation;
    std::optional<std::int64_t> nodeIndex;
    bool isSimpleUIStyle;
    int pulses = 0;
    bool acceptsPulse = true;
};

TEST(TimelineStateTest, DragStartsOnlyOnALayerWithNodesAndAValidNodeAndAScrollView)
{
    const auto layer = timelineLayer(0, 60, { 0, 60, 120 });
    const auto document = timelineDocument({ layer });
    FakeTimelineScrollView scrollView;
    const ComposerState state { document, ComposerStateMutation::stateInitialized, {}, {} };
    struct Case {
        const char* name;
        std::optional<QUuid> id;
        TimelineTrackOperation operation;
        std::optional<std::int64_t> nodeIndex;
        bool hasScrollView;
        bool starts;
    };
    const std::vector<Case> cases {
        { "move", layer.id, TimelineTrackOperation::move, -1, true, true },
        { "trim of the last node", layer.id, TimelineTrackOperation::trim, 2, true, true },
        { "trim past the nodes", layer.id, TimelineTrackOperation::trim, 3, true, false },
        { "trim before the nodes", layer.id, TimelineTrackOperation::trim, -1, true, false },
        { "trim without a node", layer.id, TimelineTrackOperation::trim, std::nullopt, true, false },
        { "no operation", layer.id, TimelineTrackOperation::none, -1, true, false },
        { "no layer id", std::nullopt, TimelineTrackOperation::move, -1, true, false },
        { "unknown layer", QUuid::createUuid(), TimelineTrackOperation::move, -1, true, false },
        { "no scroll view", layer.id, TimelineTrackOperation::move, -1, false, false },
    };
    for (const auto& c : cases) {
        const TimelineGestureRecognizerInfo info { GestureState::began, c.id, c.operation, c.nodeIndex, { 100, 20 },
            c.hasScrollView ? &scrollView : nullptr, {} };
        EXPECT_EQ(composer_view::applyTimelineTrack(state, info, false).has_value(), c.starts) << c.name;
    }

    auto keyframed = layer;
    keyframed.renderingModel = document_test_fixtures::keyframeModel({});
    const ComposerState keyframedState { timelineDocument({ keyframed }), ComposerStateMutation::stateInitialized, {}, {} };
    EXPECT_FALSE(composer_view::applyTimelineTrack(keyframedState,
        { GestureState::began, layer.id, TimelineTrackOperation::move, -1, { 100, 20 }, &scrollView, {} }, false));
    // No rows in the advanced style without layers; the simple style always has its rows.
    const ComposerState empty { timelineDocument({}), ComposerStateMutation::stateInitialized, {}, {} };
    EXPECT_FALSE(composer_view::applyTimelineTrack(empty,
        { GestureState::began, layer.id, TimelineTrackOperation::move, -1, { 100, 20 }, &scrollView, {} }, false));
}

TEST(TimelineStateTest, BeganGrabsTheLayerStartUnderTheCursorAndStopsScrolling)
{
    const auto other = timelineLayer(0, 0);
    const auto layer = timelineLayer(1, 300, { 0, 60, 120 });
    Drag drag(timelineDocument({ other, layer }), layer.id, TimelineTrackOperation::trim, 1);
    ASSERT_TRUE(drag.send(GestureState::began, 130));
    EXPECT_FALSE(drag.scrollView.scrollEnabled);
    EXPECT_EQ(drag.state.lastMutation, ComposerStateMutation::composedElementTrimmed);
    EXPECT_EQ(drag.state.document.selectedComposedElement->id, layer.id);
    EXPECT_EQ(drag.state.document.playheadTick, 360);
    EXPECT_DOUBLE_EQ(drag.scrollView.contentOffset().x(), 1.2 * 360);
    // Node 1 was at superview 100 + 1.2 x 360 before the scroll: the cursor follows it for the drag.
    EXPECT_DOUBLE_EQ(drag.timeline().offsetX, 130 - (100 + 1.2 * 360));
    EXPECT_DOUBLE_EQ(drag.timeline().cursorPos, (100 + 1.2 * 360) / 400);
}

TEST(TimelineStateTest, MoveStopsAtTickZeroAndKeepsWholeTicks)
{
    const auto layer = timelineLayer(0, 100);
    Drag drag(timelineDocument({ layer }), layer.id, TimelineTrackOperation::move);
    drag.send(GestureState::began, 200);
    drag.send(GestureState::changed, 200 + 1.2 * 10.4);
    EXPECT_EQ(drag.layer(layer.id).startTick, 110);
    EXPECT_EQ(drag.state.document.playheadTick, 110);
    EXPECT_EQ(drag.state.lastMutation, ComposerStateMutation::composedElementMoved);
    drag.send(GestureState::changed, 200 - 1.2 * 150);
    EXPECT_EQ(drag.layer(layer.id).startTick, 0);
    const auto atZero = drag.state.document;
    drag.send(GestureState::changed, 200 - 1.2 * 160);
    EXPECT_EQ(drag.state.document, atZero);
}

TEST(TimelineStateTest, RowFollowsTheQuarterRule)
{
    // Rows from the top: 2 (y 0..45), 1 (46..91), 0 (92..137).
    struct Case {
        double y;
        bool isShared;
        std::int64_t layerIndex;
        bool asNewLayer;
    };
    const std::vector<Case> cases {
        { 0, false, 2, true },
        { 11.4, false, 2, true },
        { 11.5, false, 2, false },
        { 34.4, false, 2, false },
        { 34.5, false, 1, true },
        { -30, false, 2, true },
        { 46 + 11.5, false, 1, false },
        { 92 + 40, false, 0, true },
        { 92 + 40, true, -1, true },
        { 92 + 20, true, 0, false },
    };
    for (const auto& c : cases) {
        const auto top = timelineLayer(2, 0);
        const auto middle = timelineLayer(1, 0);
        const auto layer = timelineLayer(0, 500);
        std::vector<model::ComposedElement> layers { layer, middle, top };
        if (c.isShared) {
            layers.push_back(timelineLayer(0, 0));
        }
        Drag drag(timelineDocument(layers), layer.id, TimelineTrackOperation::move);
        drag.send(GestureState::began, 200, 100);
        const auto began = drag.state.document;
        drag.send(GestureState::changed, 200 + 12, c.y);
        const auto expected = worker::settingSelectedStartTickAndLayerIndex(began, 510, c.layerIndex, c.asNewLayer);
        ASSERT_TRUE(expected.has_value()) << c.y;
        auto expectedDocument = *expected;
        expectedDocument.playheadTick = 510;
        EXPECT_EQ(drag.state.document, expectedDocument) << "y " << c.y << " shared " << c.isShared;
    }
}

TEST(TimelineStateTest, NewBottomRowIsCompactedAtTheEnd)
{
    const auto layer = timelineLayer(0, 500);
    const auto mate = timelineLayer(0, 0);
    const auto top = timelineLayer(1, 0);
    Drag drag(timelineDocument({ layer, mate, top }), layer.id, TimelineTrackOperation::move);
    drag.send(GestureState::began, 200, 60);
    EXPECT_EQ(drag.timeline().minLayerIndex, -1);
    EXPECT_EQ(drag.timeline().maxLayerCount, 3);
    drag.send(GestureState::changed, 200, 46 + 40);
    EXPECT_EQ(drag.layer(layer.id).layerIndex, -1);
    drag.send(GestureState::ended, 200, 46 + 40);
    EXPECT_FALSE(drag.state.hasScratchState());
    EXPECT_EQ(drag.state.lastMutation, ComposerStateMutation::composedElementOpEnded);
    EXPECT_EQ(drag.layer(layer.id).layerIndex, 0);
    EXPECT_EQ(drag.layer(mate.id).layerIndex, 1);
    EXPECT_EQ(drag.layer(top.id).layerIndex, 2);
    EXPECT_TRUE(drag.scrollView.scrollEnabled);
}

TEST(TimelineStateTest, OneRowTimelineKeepsTheRowButSeparatesAnOverlap)
{
    const auto layer = timelineLayer(0, 500);
    const auto mate = timelineLayer(0, 0);
    Drag drag(timelineDocument({ layer, mate }), layer.id, TimelineTrackOperation::move, std::nullopt, false,
        { 400, 45 });
    drag.send(GestureState::began, 200, 20);
    EXPECT_FALSE(drag.timeline().isMultiLayerEnabled);
    drag.send(GestureState::changed, 200 - 1.2 * 100, 40);
    EXPECT_EQ(drag.layer(layer.id).layerIndex, drag.layer(mate.id).layerIndex);
    drag.send(GestureState::changed, 200 - 1.2 * 450, 40);
    EXPECT_NE(drag.layer(layer.id).layerIndex, drag.layer(mate.id).layerIndex);
}

TEST(TimelineStateTest, SimpleStylePushesTheNextNeighbourAndLetsItReturn)
{
    const auto layer = timelineLayer(0, 0);
    const auto next = timelineLayer(0, 200);
    const auto last = timelineLayer(0, 330);
    Drag drag(timelineDocument({ layer, next, last }), layer.id, TimelineTrackOperation::move, std::nullopt, true);
    drag.send(GestureState::began, 100);
    drag.send(GestureState::changed, 100 + 1.2 * 150);
    EXPECT_EQ(drag.layer(layer.id).startTick, 150);
    EXPECT_EQ(drag.layer(next.id).startTick, 270);
    EXPECT_EQ(drag.layer(last.id).startTick, 390);
    drag.send(GestureState::changed, 100);
    EXPECT_EQ(drag.layer(next.id).startTick, 200);
    EXPECT_EQ(drag.layer(last.id).startTick, 330);
    drag.send(GestureState::ended, 100);
    EXPECT_EQ(drag.layer(layer.id).layerIndex, 0);
}

TEST(TimelineStateTest, TrimKeepsNodesApartAndVideosWithinTheirClip)
{
    struct Case {
        const char* name;
        std::vector<std::int64_t> nodes;
        std::optional<double> videoTicks;
        std::int64_t trimTick;
        std::int64_t nodeIndex;
        double fingerTicks;
        std::int64_t start;
        std::vector<std::int64_t> relativeTicks;
        std::int64_t resultTrimTick;
    };
    // Layers start at tick 100.
    const std::vector<Case> cases {
        { "node 3 to tick 1", { 0, 10, 20, 30 }, std::nullopt, 0, 3, -129, 0, { 0, 1, 2, 3 }, 0 },
        { "inner node pushes", { 0, 10, 20 }, std::nullopt, 0, 1, 15, 100, { 0, 25, 26 }, 0 },
        { "last node stops at the clip end", { 0, 120 }, 200.7, 30, 1, 500, 100, { 0, 170 }, 30 },
        { "first node stops at the clip length", { 0, 120 }, 200, 30, 0, -500, 20, { 0, 200 }, 0 },
        { "first node later skips clip", { 0, 120 }, 200, 30, 0, 30, 130, { 0, 90 }, 60 },
        { "first node alone", { 0 }, 200, 0, 0, -50, 50, { 0 }, 0 },
        { "other kinds have no limit", { 0, 120 }, std::nullopt, 30, 1, 500, 100, { 0, 620 }, 30 },
    };
    for (const auto& c : cases) {
        const auto layer = timelineLayer(0, 100, c.nodes, c.videoTicks, c.trimTick);
        Drag drag(timelineDocument({ layer }), layer.id, TimelineTrackOperation::trim, c.nodeIndex);
        drag.send(GestureState::began, 200);
        drag.send(GestureState::changed, 200 + 1.2 * c.fingerTicks);
        const auto& result = drag.layer(layer.id);
        EXPECT_EQ(result.startTick, c.start) << c.name;
        EXPECT_EQ(nodeTicks(result), c.relativeTicks) << c.name;
        EXPECT_EQ(result.trimTick, c.resultTrimTick) << c.name;
        EXPECT_EQ(drag.state.lastMutation, ComposerStateMutation::composedElementTrimmed) << c.name;
    }
}

TEST(TimelineStateTest, AutoScrollStepsNearTheSides)
{
    // The finger's x is 104 + 1.2 d for a drag of d ticks; the strip is 400 wide.
    struct Case {
        std::int64_t ticks;
        std::int64_t moveStep;
        std::int64_t trimStep;
    };
    const std::vector<Case> cases {
        { -70, -30, -30 }, // x = 20
        { -90, -50, -50 }, // x = -4
        { -46, -1, -1 }, // x = 48.8
        { -45, 0, 0 }, // x = 50
        { 200, 0, 0 }, // x = 344
        { 205, 1, 0 }, // x = 350
        { 230, 31, 30 }, // x = 380
        { 300, 50, 50 }, // x = 464
    };
    for (const auto& c : cases) {
        for (const auto operation : { TimelineTrackOperation::move, TimelineTrackOperation::trim }) {
            const auto layer = timelineLayer(0, 1000, { 0, 600 });
            const bool isTrim = operation == TimelineTrackOperation::trim;
            Drag drag(timelineDocument({ layer }), layer.id, operation, isTrim ? std::optional<std::int64_t>(1) : -1);
            drag.send(GestureState::began, 104);
            drag.send(GestureState::changed, 104 + 1.2 * static_cast<double>(c.ticks));
            const auto step = isTrim ? c.trimStep : c.moveStep;
            EXPECT_EQ(drag.timeline().offsetTick, step) << c.ticks << (isTrim ? " trim" : " move");
            EXPECT_EQ(drag.pulses, step == 0 ? 0 : 1) << c.ticks;
        }
    }
}

TEST(TimelineStateTest, AutoScrollStepsOncePerRepeatWhateverTheMoves)
{
    const auto layer = timelineLayer(0, 1000);
    Drag drag(timelineDocument({ layer }), layer.id, TimelineTrackOperation::move);
    drag.send(GestureState::began, 104);
    drag.send(GestureState::changed, 20);
    EXPECT_EQ(drag.timeline().offsetTick, -30);
    // The repeat is pending: more moves near the edge take no steps of their own.
    drag.acceptsPulse = false;
    drag.send(GestureState::changed, 18.8);
    drag.send(GestureState::changed, 17.6);
    EXPECT_EQ(drag.timeline().offsetTick, -30);
    // The repeat fires and schedules the next one.
    drag.acceptsPulse = true;
    drag.send(GestureState::changed, 16.4);
    EXPECT_EQ(drag.timeline().offsetTick, -63);
    // The step moves the next event; this one placed the layer where the finger is.
    EXPECT_EQ(drag.layer(layer.id).startTick, 1000 - 30 - 73);
}

TEST(TimelineStateTest, CancelRestoresTheDocumentAsProvisional)
{
    const auto layer = timelineLayer(0, 100);
    const auto mate = timelineLayer(0, 0);
    const auto document = timelineDocument({ layer, mate });
    Drag drag(document, layer.id, TimelineTrackOperation::move);
    drag.send(GestureState::began, 200, 20);
    drag.send(GestureState::changed, 300, 120);
    ASSERT_NE(drag.state.document, document);
    drag.send(GestureState::cancelled, 300, 120);
    EXPECT_EQ(drag.state.document, document);
    EXPECT_EQ(drag.state.lastMutation, ComposerStateMutation::provisional);
    EXPECT_FALSE(drag.state.hasScratchState());
    EXPECT_TRUE(drag.scrollView.scrollEnabled);
    // Back at the start of the document's selected layer.
    EXPECT_DOUBLE_EQ(drag.scrollView.contentOffset().x(), 1.2 * 100);
}

TEST(TimelineStateTest, EventWithoutScrollViewKeepsTheDrag)
{
    const auto layer = timelineLayer(0, 100);
    Drag drag(timelineDocument({ layer }), layer.id, TimelineTrackOperation::move);
    drag.send(GestureState::began, 200);
    const auto before = drag.timeline().compositionDocument;
    auto info = drag.info(GestureState::changed, 300, 20);
    info.scrollView = nullptr;
    const auto next = composer_view::applyTimelineTrack(drag.state, info, false);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->document, before);
    EXPECT_TRUE(next->hasScratchState());
}

// With the editor's view model: a whole drag is one undo step and a cancelled one leaves no trace.
TEST(TimelineStateTest, DragIsOneUndoStepAndCancelLeavesTheHistory)
{
    using namespace composer_view_model;
    const auto layer = timelineLayer(0, 100);
    const auto document = timelineDocument({ layer });
    platform::reactive::PublishSubject<ComposerStateAction> actions;
    const auto viewModel = ComposerViewModel::create(mainViewModelLabel,
        ComposerState { document, ComposerStateMutation::stateInitialized, {}, {} }, { actions.asObservable() },
        ViewModelEnvironment { mainQueueClock(), [](const model::CompositionDocument&) {} });
    FakeTimelineScrollView scrollView;
    const auto send = [&](GestureState state, double x) {
        actions.onNext(composer_view::timelineTrackAction(
            { state, layer.id, TimelineTrackOperation::move, -1, scrollView.contentPoint(x, 20), &scrollView, {} },
            false));
    };
    const auto index0 = viewModel->undoManager().currentIndex();

    send(GestureState::began, 200);
    send(GestureState::changed, 260);
    send(GestureState::changed, 320);
    send(GestureState::cancelled, 320);
    EXPECT_EQ(viewModel->undoManager().currentIndex(), index0);
    EXPECT_EQ(viewModel->document(), document);

    send(GestureState::began, 200);
    send(GestureState::changed, 260);
    send(GestureState::changed, 320);
    send(GestureState::ended, 320);
    EXPECT_EQ(viewModel->undoManager().currentIndex(), index0 + 1);
    EXPECT_EQ(layerOf(viewModel->document(), layer.id).startTick, 200);
    viewModel->undoSubject().onNext(UndoOperation::undo);
    EXPECT_EQ(layerOf(viewModel->document(), layer.id).startTick, 100);
}

} // namespace
} // namespace composer_view_test
