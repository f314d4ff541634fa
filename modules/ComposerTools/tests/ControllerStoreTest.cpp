#include "ToolsFixtures.hpp"

#include <ComposerTools/ComposedElementToolType.hpp>
#include <ComposerTools/ControllerStore.hpp>

#include <platform/reactive/Subjects.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace composer_tools {
namespace {

using composer_tools_test::imageLayer;
using platform::reactive::PublishSubject;

struct TickCase {
    double offset;
    std::int64_t duration;
    std::int64_t tick;
};

TEST(ControllerStoreTest, TimelineOffsetBecomesATickWithinTheLayer)
{
    const std::vector<TickCase> cases {
        { 0, 600, 0 },
        { 0.5, 600, 0 }, // 0.42 ticks
        { 0.6, 600, 1 }, // half a tick rounds away from zero
        { -0.6, 600, 0 },
        { -500, 600, 0 },
        { 300, 600, 250 },
        { 720, 600, 600 },
        { 900, 600, 600 }, // a bounce past the end
        { 10, 0, 0 },
    };
    for (const TickCase& c : cases) {
        EXPECT_EQ(timelineTick(c.offset, c.duration), c.tick) << c.offset << " on " << c.duration;
    }
    EXPECT_DOUBLE_EQ(timelineOffset(250), 300);
}

// A store fed by one stream of reducers, as the host builds it.
struct StoreStage {
    PublishSubject<ControllerMutation> reducers;
    std::shared_ptr<ControllerStore> store = std::make_shared<ControllerStore>(controllerStoreLabel,
        initialControllerModel(imageLayer(), 120), ControllerAction::initState(),
        std::vector { reducers.asObservable() });
    std::vector<ControllerState> states;
    platform::reactive::DisposeBag bag;

    StoreStage()
    {
        store->stateObservable().subscribe([this](const ControllerState& state) { states.push_back(state); })
            .disposed(bag);
    }
};

TEST(ControllerStoreTest, StartsWithTheLayerAtItsPlayheadCentredAtFitSize)
{
    StoreStage stage;
    ASSERT_EQ(stage.states.size(), 1u);
    EXPECT_EQ(stage.states[0].action, ControllerAction::initState());
    const ControllerDocument& document = stage.store->model().document;
    EXPECT_EQ(document.playheadTick, 120);
    EXPECT_EQ(document.viewCenter, QPointF(0, 0));
    EXPECT_EQ(document.viewScale, 1);
    EXPECT_FALSE(stage.store->model().hasScratch());
}

TEST(ControllerStoreTest, ResetViewClearsPanZoomAndScratchWhateverCameBefore)
{
    StoreStage stage;
    stage.reducers.onNext([](const ControllerModel& model) {
        ControllerModel next { model.document, std::string("pinch") };
        next.document.viewCenter = QPointF(40, -7);
        next.document.viewScale = 3.5;
        return std::optional(ControllerState { next, ControllerAction::viewCenterScale() });
    });
    stage.reducers.onNext(resetViewReducer());
    const ControllerModel model = stage.store->model();
    EXPECT_EQ(model.document.viewCenter, QPointF(0, 0));
    EXPECT_EQ(model.document.viewScale, 1);
    EXPECT_FALSE(model.hasScratch());
    EXPECT_EQ(stage.states.back().action, ControllerAction::viewCenterScale());
}

TEST(ControllerStoreTest, ScrollingMarksScratchUntilItComesToRest)
{
    StoreStage stage;
    stage.reducers.onNext(timelineScrollReducer(300, 600));
    EXPECT_EQ(stage.states.back().action, ControllerAction::timelineScrolled(false));
    EXPECT_EQ(stage.store->model().document.playheadTick, 250);
    EXPECT_TRUE(stage.store->model().hasScratch());

    stage.reducers.onNext(timelineScrollReducer(1000, 600));
    EXPECT_EQ(stage.store->model().document.playheadTick, 600);
    EXPECT_TRUE(stage.store->model().hasScratch());

    stage.reducers.onNext(timelineScrollEndReducer());
    EXPECT_EQ(stage.states.back().action, ControllerAction::timelineScrolled(true));
    EXPECT_EQ(stage.store->model().document.playheadTick, 600);
    EXPECT_FALSE(stage.store->model().hasScratch());
}

TEST(ControllerStoreTest, ToolEditsApplyToTheLayerHeldThenAndClearAGesture)
{
    StoreStage stage;
    stage.reducers.onNext(timelineScrollReducer(12, 600));
    const auto raise = [](const model::ComposedElement& layer) {
        model::ComposedElement next = layer;
        next.audioLevel += 0.25F;
        return next;
    };
    stage.reducers.onNext(toolEditReducer(raise, ComposedElementToolRefreshType::render));
    stage.reducers.onNext(toolEditReducer(raise, ComposedElementToolRefreshType::overlay));
    // Edits of different tools combine in arrival order.
    EXPECT_FLOAT_EQ(stage.store->model().document.composedElement.audioLevel, 1.5F);
    EXPECT_FALSE(stage.store->model().hasScratch());
    EXPECT_EQ(stage.states.back().action,
        ControllerAction::composedElementUpdated(ComposedElementToolRefreshType::overlay));
    EXPECT_EQ(stage.store->model().document.playheadTick, 10);
}

TEST(ControllerStoreTest, ALateSubscriberFirstSeesTheLatestState)
{
    StoreStage stage;
    std::vector<ControllerAction> late;
    platform::reactive::DisposeBag bag;
    stage.store->stateObservable().subscribe([&](const ControllerState& state) { late.push_back(state.action); })
        .disposed(bag);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0], ControllerAction::initState());

    stage.reducers.onNext(resetViewReducer());
    std::vector<ControllerAction> later;
    stage.store->stateObservable().subscribe([&](const ControllerState& state) { later.push_back(state.action); })
        .disposed(bag);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0], ControllerAction::viewCenterScale());
}

struct RefreshAlgebraCase {
    ComposedElementToolRefreshType value;
    std::int64_t raw;
    bool render;
    bool overlay;
};

TEST(ControllerStoreTest, RefreshTypesCombineAsBits)
{
    using R = ComposedElementToolRefreshType;
    const std::vector<RefreshAlgebraCase> cases {
        { R(), 0, false, false },
        { R::render, 1, true, false },
        { R::overlay, 2, false, true },
        { R { R::render, R::overlay }, 3, true, true },
        { R::render.unionWith(R::overlay).subtracting(R::render), 2, false, true },
        { R(3).symmetricDifference(R::overlay), 1, true, false },
        { R(3).intersection(R::overlay), 2, false, true },
    };
    for (const RefreshAlgebraCase& c : cases) {
        EXPECT_EQ(c.value.rawValue(), c.raw);
        EXPECT_EQ(c.value.contains(R::render), c.render) << c.raw;
        EXPECT_EQ(c.value.contains(R::overlay), c.overlay) << c.raw;
    }
    R value;
    EXPECT_TRUE(value.insert(R::render));
    EXPECT_FALSE(value.insert(R::render));
    EXPECT_TRUE(value.update(R::render));
    EXPECT_FALSE(value.remove(R::overlay));
    EXPECT_TRUE(value.remove(R::render));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_TRUE(R::render.isSubset(R(3)));
    EXPECT_TRUE(R(3).isSuperset(R::overlay));
    EXPECT_TRUE(R::render.isDisjoint(R::overlay));
}

TEST(ControllerStoreTest, ToolTypesComeOnlyFromTheirRawValues)
{
    EXPECT_EQ(composedElementToolTypeFromRawValue(0), ComposedElementToolType::chroma);
    EXPECT_EQ(composedElementToolTypeFromRawValue(1), ComposedElementToolType::crop);
    EXPECT_EQ(composedElementToolTypeFromRawValue(2), ComposedElementToolType::mask);
    for (const std::int64_t raw : { -1, 3, 4, 100 }) {
        EXPECT_FALSE(composedElementToolTypeFromRawValue(raw).has_value()) << raw;
    }
}

} // namespace
} // namespace composer_tools
