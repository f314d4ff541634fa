#include "FakeWorkers.hpp"

#include <Worker/CompositionWorker.hpp>
#include <Worker/FrameRenderer.hpp>

#include <Model/CameraElement.hpp>
#include <Model/MaskLoadable.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace worker;
using namespace worker_test;
using metal_globals::MetalRenderer;
using metal_globals::RendererOptions;

class DefaultQuads final : public model::QuadBuffersFactory {
public:
    std::shared_ptr<metal_globals::MetalQuadBuffers> defaultQuadBuffers() override { return quad; }
    std::shared_ptr<metal_globals::MetalQuadBuffers> makeQuadBuffers(const platform::geometry::EdgeInsets&) override
    {
        return quad;
    }
    std::shared_ptr<metal_globals::MetalQuadBuffers> quad = fakeQuad({ 0, 0, 1, 1 });
};

FrameRequest request(RendererOptions options = {}, float opacity = 1)
{
    FrameRequest r;
    r.options = options;
    r.opacity = opacity;
    r.quads = std::make_shared<DefaultQuads>();
    return r;
}

TEST(FrameRendererTest, LayerIsDrawnOnBothEndsOfItsSpanOnly)
{
    const struct {
        double tick;
        bool drawn;
    } cases[] = { { 99.5, false }, { 100, true }, { 125, true }, { 150, true }, { 150.5, false } };
    auto worker = std::make_shared<RecordingWorker>("a");
    const auto composition = makeComposition({ makeLayer({ .worker = worker, .startTick = 100, .duration = 50 }) });
    for (const auto& c : cases) {
        const auto renderer = makeCompositionRenderer(composition, request(), c.tick);
        EXPECT_EQ(drawnNames(renderer).size(), c.drawn ? 1U : 0U) << c.tick;
    }
}

TEST(FrameRendererTest, NothingToDrawGivesTheSharedEmptyRendererOrAnEmptyFrame)
{
    auto worker = std::make_shared<RecordingWorker>("a");
    const auto composition = makeComposition({ makeLayer({ .worker = worker, .duration = 10 }) });
    for (const float opacity : { 0.0F, -1.0F, std::numeric_limits<float>::quiet_NaN() }) {
        EXPECT_EQ(makeCompositionRenderer(composition, request({}, opacity), 5), MetalRenderer::empty()) << opacity;
    }
    EXPECT_EQ(makeCompositionRenderer(makeComposition({}), request(), 0), MetalRenderer::empty());

    const auto outside = makeCompositionRenderer(composition, request(), 20);
    EXPECT_NE(outside, MetalRenderer::empty());
    EXPECT_EQ(outside->retainedData(), nullptr);
    EXPECT_TRUE(worker->contexts.empty());
}

TEST(FrameRendererTest, LayersDrawInStoredOrderAndThoseWithNothingDropOut)
{
    auto below = std::make_shared<RecordingWorker>("below");
    auto earlier = std::make_shared<RecordingWorker>("same row, earlier");
    auto later = std::make_shared<RecordingWorker>("same row, later");
    auto silent = std::make_shared<RecordingWorker>("silent", false);
    auto unplaced = std::make_shared<RecordingWorker>("unplaced");
    const auto composition = makeComposition({
        makeLayer({ .worker = later, .startTick = 5, .layerIndex = 2 }),
        makeLayer({ .worker = silent, .layerIndex = 1 }),
        makeLayer({ .worker = unplaced,
            .layerIndex = 1,
            .motion = std::make_shared<FixedMotion>(100, QTransform(), 1.0F, false) }),
        makeLayer({ .worker = earlier, .startTick = 0, .layerIndex = 2 }),
        makeLayer({ .worker = below, .layerIndex = 0 }),
    });
    const auto renderer = makeCompositionRenderer(composition, request(), 10);
    EXPECT_EQ(drawnNames(renderer), (std::vector<std::string> { "below", "same row, earlier", "same row, later" }));
    EXPECT_EQ(silent->contexts.size(), 1U);
    EXPECT_TRUE(unplaced->contexts.empty());
}

TEST(FrameRendererTest, LayerContextFollowsMotionParentAndOptions)
{
    auto mask = model::MaskLoadable::create(QUrl::fromLocalFile("/nonexistent/mask.png"));
    const common::ChromaFilter key(true, QColor(0, 255, 0), 0.2F, 0.1F);
    auto cameraTexture = std::shared_ptr<platform::gpu::Texture>();

    struct Case {
        const char* name;
        RendererOptions options;
        bool chroma;
        bool masked;
        bool ownQuad;
    };
    const Case cases[] = {
        { "nothing off", {}, true, true, true },
        { "no crop", RendererOptions::noCrop, true, true, false },
        { "no chroma, no mask", RendererOptions { RendererOptions::noChroma, RendererOptions::noMask }, false, false,
            true },
        { "chroma tool", RendererOptions { RendererOptions::noCrop, RendererOptions::noMask }, true, false, false },
    };
    for (const auto& c : cases) {
        auto worker = std::make_shared<RecordingWorker>("a");
        const auto motion = std::make_shared<FixedMotion>(100, QTransform::fromTranslate(10, 0), 0.5F);
        const auto layer = makeLayer(
            { .worker = worker, .trimTick = 30, .contentLength = 100, .mask = mask, .chroma = key, .motion = motion,
                .cropped = true });
        auto r = request(c.options, 0.5F);
        r.parentTransform = QTransform::fromScale(2, 2);
        ASSERT_NE(makeLayerRenderer(layer, r, 80), nullptr) << c.name;
        const auto& context = worker->contexts.at(0);
        EXPECT_EQ(context.chromaFilter.has_value(), c.chroma) << c.name;
        EXPECT_EQ(context.maskLoadable == mask, c.masked) << c.name;
        EXPECT_EQ(context.quadBuffers->insets().bottom == 0.6, c.ownQuad) << c.name;
        EXPECT_EQ(context.options, c.options) << c.name;
        // The motion acts first, then the parent: (0, 0) -> (10, 0) -> (20, 0).
        EXPECT_EQ(context.transform.map(QPointF(0, 0)), QPointF(20, 0)) << c.name;
        EXPECT_FLOAT_EQ(context.opacity, 0.25F) << c.name;
        EXPECT_DOUBLE_EQ(context.localTick, 10) << c.name;
    }
}

TEST(FrameRendererTest, LoadablesOverrideTheMaskOnlyWithAMaskOfTheSameId)
{
    auto mask = model::MaskLoadable::create(QUrl::fromLocalFile("/nonexistent/mask.png"));
    auto loadedMask = model::MaskLoadable::create(QUrl::fromLocalFile("/nonexistent/mask.png"), mask->id());
    auto stranger = std::make_shared<RecordingWorker>("not a mask");
    auto worker = std::make_shared<RecordingWorker>("a");
    const auto layer = makeLayer({ .worker = worker, .mask = mask });

    const model::LoadableMap withMask { { mask->id(), loadedMask } };
    model::LoadableMap withOther;
    stranger->addLoadables(0, withOther);
    withOther[mask->id()] = withOther.begin()->second;
    // A mask under another id is not this layer's.
    const model::LoadableMap otherId { { QUuid::createUuid(), loadedMask } };

    const struct {
        const model::LoadableMap* loadables;
        std::shared_ptr<model::MaskLoadable> expected;
    } cases[] = { { nullptr, mask }, { &withMask, loadedMask }, { &otherId, mask } };
    for (const auto& c : cases) {
        auto r = request();
        r.loadables = c.loadables;
        ASSERT_NE(makeLayerRenderer(layer, r, 0), nullptr);
        EXPECT_EQ(worker->contexts.back().maskLoadable, c.expected);
        EXPECT_EQ(worker->contexts.back().loadedLoadables, c.loadables);
    }
}

TEST(FrameRendererTest, NestedCompositionTakesOuterPlaceTimeAndOpacityButNotItsKeyOrMask)
{
    auto inner = std::make_shared<RecordingWorker>("inner");
    const common::ChromaFilter innerKey(true, QColor(0, 0, 255), 0.3F, 0.1F);
    const auto nested = makeComposition({ makeLayer({ .worker = inner, .duration = 40, .chroma = innerKey }) });
    auto nestedWorker = std::make_shared<CompositionWorker>(nested);
    auto above = std::make_shared<RecordingWorker>("above");
    auto outerMask = model::MaskLoadable::create(QUrl::fromLocalFile("/nonexistent/outer.png"));
    const auto outerLayer = makeLayer(
        { .worker = nestedWorker,
            .startTick = 100,
            .duration = 200,
            .trimTick = 10,
            .mask = outerMask,
            .chroma = common::ChromaFilter(true, QColor(0, 255, 0), 0.2F, 0.1F),
            .motion = std::make_shared<FixedMotion>(200, QTransform::fromTranslate(5, 0), 0.5F) },
        nested);
    const auto composition
        = makeComposition({ outerLayer, makeLayer({ .worker = above, .duration = 1000, .layerIndex = 1 }) });

    // Outer local tick 70 plus trim 10 = 80, looped by the nested length 40: inner tick 0.
    const auto renderer = makeCompositionRenderer(composition, request(), 170);
    ASSERT_EQ(inner->contexts.size(), 1U);
    const auto& context = inner->contexts[0];
    EXPECT_DOUBLE_EQ(context.localTick, 0);
    EXPECT_EQ(context.transform.map(QPointF(0, 0)), QPointF(5, 0));
    EXPECT_FLOAT_EQ(context.opacity, 0.5F);
    ASSERT_TRUE(context.chromaFilter.has_value());
    EXPECT_EQ(context.chromaFilter->chromaColor(), QColor(0, 0, 255));
    EXPECT_EQ(context.maskLoadable, nullptr);

    // The nested frame is one renderer at the outer layer's place: below the layer above it.
    const auto retained = std::static_pointer_cast<const std::vector<std::shared_ptr<const void>>>(
        renderer->retainedData());
    ASSERT_EQ(retained->size(), 2U);
    EXPECT_EQ(*std::static_pointer_cast<const std::string>(retained->at(1)), "above");

    // An outer opacity of 0 empties the nested frame.
    const auto hidden = makeLayer({ .worker = nestedWorker,
                                      .duration = 200,
                                      .motion = std::make_shared<FixedMotion>(200, QTransform(), 0.0F) },
        nested);
    EXPECT_EQ(makeLayerRenderer(hidden, request(), 0), MetalRenderer::empty());
}

TEST(FrameRendererTest, LayersAtATickAndCameraQueriesReachIntoNestedCompositions)
{
    auto worker = std::make_shared<RecordingWorker>("a");
    const auto flat = makeComposition({ makeLayer({ .worker = worker, .startTick = 100, .duration = 50 }),
        makeLayer({ .worker = worker, .startTick = 0, .duration = 99 }) });
    EXPECT_EQ(composedElementsAtTick(flat, 99).size(), 1U);
    EXPECT_EQ(composedElementsAtTick(flat, 100).size(), 1U);
    EXPECT_EQ(composedElementsAtTick(flat, 150).size(), 1U);
    EXPECT_EQ(composedElementsAtTick(flat, 151).size(), 0U);

    auto cameraLayer = makeLayer({ .worker = worker }, model::CameraElement(QUuid::createUuid()));
    const auto levelTwo = makeComposition({ cameraLayer });
    const auto levelOne = makeComposition({ makeLayer({ .worker = worker }, levelTwo) });
    const auto top = makeComposition({ makeLayer({ .worker = worker }), makeLayer({ .worker = worker }, levelOne) });
    EXPECT_TRUE(containsCameraElement(top));
    EXPECT_FALSE(containsPersonSegmentedCamera(top));
    EXPECT_FALSE(containsCameraElement(flat));

    cameraLayer.isPersonSegmentationEnabled = true;
    const auto segmented = makeComposition(
        { makeLayer({ .worker = worker }, makeComposition({ makeLayer({ .worker = worker }, makeComposition({ cameraLayer })) })) });
    EXPECT_TRUE(containsPersonSegmentedCamera(segmented));
}

// Schedules: what each layer appends for a window.
TEST(CompositionLoadablesTest, LayersScheduleSegmentsMasksAndNestedOffsets)
{
    auto mask = model::MaskLoadable::create(QUrl::fromLocalFile("/nonexistent/mask.png"));
    struct Case {
        const char* name;
        LayerSpec spec;
        double windowStart;
        double windowEnd;
        std::vector<std::pair<double, double>> workerWindows;
        std::optional<std::pair<std::int64_t, std::int64_t>> maskEntry;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        { "looping content by segments",
            { .startTick = 60, .duration = 240, .contentLength = 100, .mask = mask }, 0, inf,
            { { 60, 160 }, { 160, 260 }, { 260, 300 } }, std::pair<std::int64_t, std::int64_t> { 60, 300 } },
        { "trim does not move the segments", { .startTick = 60, .duration = 240, .trimTick = 30, .contentLength = 100 },
            0, inf, { { 60, 160 }, { 160, 260 }, { 260, 300 } }, std::nullopt },
        { "a still in one call", { .startTick = 60, .duration = 240 }, 0, inf, { { 60, 300 } }, std::nullopt },
        { "starts at the window's end", { .startTick = 100, .duration = 50, .mask = mask }, 0, 100, {},
            std::nullopt },
        { "cut by the window", { .startTick = 99, .duration = 10, .mask = mask }, 0.5, 100, { { 99.5, 100 } },
            std::pair<std::int64_t, std::int64_t> { 99, 100 } },
    };
    for (const auto& c : cases) {
        auto worker = std::make_shared<RecordingWorker>("w");
        LayerSpec spec = c.spec;
        spec.worker = worker;
        const auto layer = makeLayer(spec);
        std::vector<model::ComposedLoadable> loadables;
        appendComposedLoadables(layer, std::nullopt, loadables, c.windowStart, c.windowEnd);
        EXPECT_EQ(worker->windows, c.workerWindows) << c.name;
        const bool hasMask = !loadables.empty() && loadables.front().loadable == mask;
        EXPECT_EQ(hasMask, c.maskEntry.has_value()) << c.name;
        if (hasMask && c.maskEntry) {
            EXPECT_EQ(loadables.front().tick0, c.maskEntry->first) << c.name;
            EXPECT_EQ(loadables.front().tick1, c.maskEntry->second) << c.name;
        }
        for (const auto& entry : loadables) {
            EXPECT_EQ(entry.composedElementId, layer.id) << c.name;
        }
    }
}

TEST(CompositionLoadablesTest, NestedLayersAreScheduledFromTheOuterStartUnderTheOuterLayer)
{
    auto inner = std::make_shared<RecordingWorker>("inner");
    auto mask = model::MaskLoadable::create(QUrl::fromLocalFile("/nonexistent/mask.png"));
    const auto nested = makeComposition({ makeLayer({ .worker = inner, .startTick = 30, .duration = 40, .mask = mask }) });
    const auto outer = makeLayer(
        { .worker = std::make_shared<CompositionWorker>(nested), .startTick = 600, .duration = 70 }, nested);
    CompositionWorker top(makeComposition({ outer }));

    std::vector<model::ComposedLoadable> loadables;
    top.composedLoadables(std::nullopt, loadables, 0, std::numeric_limits<double>::infinity());
    ASSERT_EQ(inner->windows, (std::vector<std::pair<double, double>> { { 630, 670 } }));
    for (const auto& entry : loadables) {
        EXPECT_EQ(entry.composedElementId, outer.id);
    }
    // Masks are scheduled but never listed among the ids.
    const auto ids = top.loadableIds();
    EXPECT_EQ(ids, (std::vector<QUuid> { inner->id() }));
}

TEST(CompositionLoadablesTest, LoadablesAtATickAndSeeksUseTheContentTick)
{
    auto video = std::make_shared<RecordingWorker>("video");
    auto later = std::make_shared<RecordingWorker>("later");
    auto mask = model::MaskLoadable::create(QUrl::fromLocalFile("/nonexistent/mask.png"));
    CompositionWorker composition(makeComposition({
        makeLayer({ .worker = video, .duration = 200, .trimTick = 30, .contentLength = 100, .mask = mask }),
        makeLayer({ .worker = later, .startTick = 500, .duration = 10, .contentLength = 100 }),
    }));

    model::LoadableMap loadables;
    composition.addLoadables(80, loadables);
    EXPECT_EQ(video->loadableTicks, std::vector<double> { 10 });
    EXPECT_TRUE(later->loadableTicks.empty());
    EXPECT_EQ(loadables.count(mask->id()), 1U);
    EXPECT_EQ(loadables.size(), 2U);
    composition.addLoadables(90, loadables);
    EXPECT_EQ(loadables.size(), 2U);

    composition.seek(80, 0);
    EXPECT_EQ(video->seeks, std::vector<double> { 10 });
    EXPECT_TRUE(later->seeks.empty());
    composition.seekIncludingOutside(80, 0);
    EXPECT_EQ(later->seeks, std::vector<double> { 0 });

    bool done = false;
    composition.seekAsync(80, 0).then([&] { done = true; });
    platform::async::MainQueue::drain();
    EXPECT_TRUE(done);
    EXPECT_EQ(later->seeks.size(), 1U); // out-of-span layers are not moved asynchronously
}

} // namespace
