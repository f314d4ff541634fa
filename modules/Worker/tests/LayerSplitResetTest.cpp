#include "FakeDispatch.hpp"

#include <Worker/LayerDuplication.hpp>
#include <Worker/LayerSplit.hpp>
#include <Worker/LayerTimeEdits.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

using model::ComposedElement;
using rendering_model::SegmentedRenderingModel;

std::shared_ptr<const SegmentedRenderingModel> still(std::int64_t duration)
{
    return std::make_shared<const SegmentedRenderingModel>(duration, QTransform(), QPointF());
}

ComposedElement layerOf(model::ComposableElementWrapper element, std::int64_t start = 120, std::int64_t trim = 30,
    std::int64_t duration = 200)
{
    worker_test::LayerSpec spec;
    spec.startTick = start;
    spec.trimTick = trim;
    spec.layerIndex = 2;
    spec.chroma = common::ChromaFilter(true, QColor(0, 0, 255), 0.3F, 0.2F);
    spec.cropped = true;
    spec.motion = still(duration);
    spec.worker = std::make_shared<worker_test::RecordingWorker>("original");
    spec.mask = model::MaskLoadable::create(QUrl::fromLocalFile("/masks/a.png"), QUuid::createUuid(), QSizeF(4, 3));
    ComposedElement layer = worker_test::makeLayer(spec, std::move(element));
    layer.isPersonSegmentationEnabled = true;
    return layer;
}

model::VideoElement video() { return model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 16, 9), 600, {}); }
model::ImageElement image(QRectF bounds = QRectF(0, 0, 16, 9)) { return model::ImageElement(QUuid::createUuid(), bounds); }
model::TextElement text()
{
    return model::TextElement(QUuid::createUuid(), model::TextAlignment::left, std::nullopt, model::FontAtlas {}, QFont(),
        QRectF(0, 0, 100, 50), 10, QStringLiteral("Hi"), QColor(Qt::black));
}

// A store that hands out duplicates and counts its insertions; it fails while `failing` is set.
struct CountingInsert {
    int inserts = 0;
    bool failing = false;
    worker::MainQueueSplitElementStore::Insert function()
    {
        return [this](const ComposedElement& layer) -> model::ComposableElementWrapper {
            if (failing) {
                throw std::runtime_error("store unavailable");
            }
            ++inserts;
            model::IdMap ids;
            return layer.element.textElement()->duplicate(ids);
        };
    }
};

TEST(LayerSplit, PiecesOfEachKind)
{
    worker_test::FakeDispatch dispatch;
    CountingInsert insert;
    worker::MainQueueSplitElementStore store(insert.function());

    struct Case {
        const char* what;
        model::ComposableElementWrapper element;
        std::int64_t secondTrim;
        bool sharesElement;
        bool segmentationPushed;
    };
    const std::vector<Case> cases {
        { "a video continues its timeline", video(), 90, true, true },
        { "an image starts again and shares its element", image(), 0, true, false },
        { "a text gets a stored copy", text(), 0, false, false },
    };
    for (const Case& c : cases) {
        const ComposedElement layer = layerOf(c.element);
        const auto pieces = worker::splitting(layer, 60, dispatch, store);
        ASSERT_TRUE(pieces) << c.what;
        const ComposedElement& first = pieces->first;
        const ComposedElement& second = pieces->second;
        EXPECT_EQ(first.id, layer.id) << c.what;
        EXPECT_EQ(first.startTick, 120) << c.what;
        EXPECT_EQ(first.duration(), 60) << c.what;
        EXPECT_EQ(first.worker, layer.worker) << c.what;
        EXPECT_EQ(first.persistentStoreId(), layer.persistentStoreId()) << c.what;

        EXPECT_NE(second.id, layer.id) << c.what;
        EXPECT_NE(second.persistentStoreId(), layer.persistentStoreId()) << c.what;
        EXPECT_EQ(second.startTick, 180) << c.what;
        EXPECT_EQ(second.duration(), 140) << c.what;
        EXPECT_EQ(second.trimTick, c.secondTrim) << c.what;
        EXPECT_EQ(second.layerIndex, 2) << c.what;
        EXPECT_EQ(second.chromaFilter, layer.chromaFilter) << c.what;
        EXPECT_EQ(second.cropInsets, layer.cropInsets) << c.what;
        EXPECT_EQ(second.quadBuffers(), layer.quadBuffers()) << c.what;
        EXPECT_TRUE(second.isPersonSegmentationEnabled) << c.what;
        EXPECT_EQ(second.element.id() == layer.element.id(), c.sharesElement) << c.what;
        ASSERT_TRUE(second.worker) << c.what;
        EXPECT_NE(second.worker, layer.worker) << c.what;
        const auto* segmenting = dynamic_cast<const worker_test::SegmentingWorker*>(second.worker.get());
        EXPECT_EQ(segmenting != nullptr && segmenting->enabled, c.segmentationPushed) << c.what;
        ASSERT_TRUE(second.maskLoadable) << c.what;
        EXPECT_NE(second.maskLoadable, layer.maskLoadable) << c.what;
        EXPECT_EQ(second.maskLoadable->id(), second.id) << c.what;
        EXPECT_EQ(second.maskLoadable->url(), layer.maskLoadable->url()) << c.what;
        EXPECT_EQ(second.maskLoadable->maskSize(), layer.maskLoadable->maskSize()) << c.what;
        // The receiver is untouched.
        EXPECT_EQ(layer.duration(), 200) << c.what;
    }
    EXPECT_EQ(insert.inserts, 1);
}

TEST(LayerSplit, DoesNotApplyAtTheEdgesNorToKeyframeMotion)
{
    worker_test::FakeDispatch dispatch;
    CountingInsert insert;
    worker::MainQueueSplitElementStore store(insert.function());
    const ComposedElement layer = layerOf(image());
    EXPECT_FALSE(worker::splitting(layer, 0, dispatch, store));
    EXPECT_FALSE(worker::splitting(layer, 200, dispatch, store));
    EXPECT_FALSE(worker::splitting(layer, 250, dispatch, store));
    EXPECT_TRUE(worker::splitting(layer, 1, dispatch, store));

    ComposedElement keyframed = layer;
    keyframed.renderingModel = std::make_shared<worker_test::FixedMotion>(200);
    EXPECT_FALSE(worker::splitting(keyframed, 60, dispatch, store));
    EXPECT_FALSE(worker::trimming(keyframed, 60));
    EXPECT_FALSE(worker::resettingRenderingModel(keyframed, QRectF(-512, -384, 1024, 768)));
    EXPECT_EQ(worker::centeringAnchor(keyframed).renderingModel, keyframed.renderingModel);
}

TEST(LayerSplit, StoreIsAskedOnceForARecomputedSplitAndAgainAfterAFailure)
{
    worker_test::FakeDispatch dispatch;
    CountingInsert insert;
    worker::MainQueueSplitElementStore store(insert.function());
    const ComposedElement layer = layerOf(text());

    insert.failing = true;
    EXPECT_FALSE(worker::splitting(layer, 60, dispatch, store));
    EXPECT_EQ(insert.inserts, 0);

    insert.failing = false;
    const auto once = worker::splitting(layer, 60, dispatch, store);
    const auto again = worker::splitting(layer, 60, dispatch, store);
    ASSERT_TRUE(once && again);
    EXPECT_EQ(insert.inserts, 1);
    EXPECT_EQ(once->second.element.id(), again->second.element.id());

    // Another tick is another split.
    ASSERT_TRUE(worker::splitting(layer, 61, dispatch, store));
    EXPECT_EQ(insert.inserts, 2);
}

TEST(LayerSplit, StoreRunsOnTheMainQueueWhenCalledFromAnotherThread)
{
    worker_test::FakeDispatch dispatch;
    std::thread::id insertedOn;
    worker::MainQueueSplitElementStore store([&](const ComposedElement& layer) -> model::ComposableElementWrapper {
        insertedOn = std::this_thread::get_id();
        model::IdMap ids;
        return layer.element.textElement()->duplicate(ids);
    });
    const ComposedElement layer = layerOf(text());
    std::optional<worker::SplitPieces> pieces;
    std::atomic<bool> done = false;
    std::thread edit([&] {
        pieces = worker::splitting(layer, 60, dispatch, store);
        done = true;
    });
    // The main queue runs while the edit waits for it.
    platform::async::MainQueue::runUntil([&] { return done.load(); }, std::chrono::minutes(1));
    edit.join();
    EXPECT_TRUE(pieces);
    EXPECT_EQ(insertedOn, std::this_thread::get_id());
}

double firstScale(const ComposedElement& layer)
{
    return dynamic_cast<const SegmentedRenderingModel&>(*layer.renderingModel).nodes().front()->scale().x();
}

TEST(LayerReset, FillThenFitToggles)
{
    const QRectF canvas(-512, -384, 1024, 768);
    struct Case {
        const char* what;
        model::ComposableElementWrapper element;
        std::vector<double> scales;
    };
    const std::vector<Case> cases {
        { "an image fills, then fits", image(QRectF(0, 0, 512, 256)), { 3, 2, 3 } },
        { "a text keeps its size, then fits", text(), { 1, 1024.0 / 120, 1 } },
    };
    for (const Case& c : cases) {
        ComposedElement layer = layerOf(c.element, 0, 0, 90);
        layer.cropInsets.reset();
        std::vector<double> scales;
        for (int reset = 0; reset < 3; ++reset) {
            const auto next = worker::resettingRenderingModel(layer, canvas);
            ASSERT_TRUE(next) << c.what;
            layer = *next;
            scales.push_back(firstScale(layer));
            EXPECT_EQ(layer.duration(), 90) << c.what;
        }
        ASSERT_EQ(scales.size(), c.scales.size());
        for (std::size_t i = 0; i < scales.size(); ++i) {
            EXPECT_NEAR(scales[i], c.scales[i], 1e-9) << c.what << " reset " << i;
        }
    }
}

TEST(LayerReset, CroppedPictureDecidesTheScaleAndTheAnchorIsItsCentre)
{
    // The crop keeps the left half: 256 × 256 of a 512 × 256 image, filling a 1024 × 768 canvas at scale 4.
    ComposedElement layer = layerOf(image(QRectF(0, 0, 512, 256)), 0, 0, 90);
    layer.cropInsets = platform::geometry::EdgeInsets { 0, 0, 1, 0.5 };
    const auto reset = worker::resettingRenderingModel(layer, QRectF(-512, -384, 1024, 768));
    ASSERT_TRUE(reset);
    EXPECT_DOUBLE_EQ(firstScale(*reset), 4);
    const auto& model = dynamic_cast<const SegmentedRenderingModel&>(*reset->renderingModel);
    EXPECT_EQ(model.anchor(), QPointF(128, 128));
    EXPECT_EQ(model.nodes().back()->tick(), 90);

    const ComposedElement centred = worker::centeringAnchor(layer);
    EXPECT_EQ(dynamic_cast<const SegmentedRenderingModel&>(*centred.renderingModel).anchor(), QPointF(128, 128));

    // Keeping the bottom half: the picture's rows run downwards, so the kept part's middle is below the picture's.
    layer.cropInsets = platform::geometry::EdgeInsets { 0.5, 0, 1, 1 };
    const auto bottomReset = worker::resettingRenderingModel(layer, QRectF(-512, -384, 1024, 768));
    ASSERT_TRUE(bottomReset);
    EXPECT_EQ(dynamic_cast<const SegmentedRenderingModel&>(*bottomReset->renderingModel).anchor(), QPointF(256, 192));
    const ComposedElement bottomCentred = worker::centeringAnchor(layer);
    EXPECT_EQ(
        dynamic_cast<const SegmentedRenderingModel&>(*bottomCentred.renderingModel).anchor(), QPointF(256, 192));
}

TEST(LayerDuplicate, NewIdsForTheLayerAndItsOwnRecordsSharedIdsForStoredMedia)
{
    worker_test::FakeDispatch dispatch;
    struct Case {
        const char* what;
        model::ComposableElementWrapper element;
        bool keepsElementId;
    };
    const std::vector<Case> cases {
        { "image", image(), true },
        { "video", video(), true },
        { "text", text(), false },
    };
    for (const Case& c : cases) {
        const ComposedElement layer = layerOf(c.element);
        model::IdMap ids;
        const ComposedElement copy = worker::duplicating(layer, ids, dispatch);
        EXPECT_NE(copy.id, layer.id) << c.what;
        EXPECT_EQ(ids.at(layer.id), copy.id) << c.what;
        EXPECT_EQ(ids.at(layer.element.id()), copy.element.id()) << c.what;
        EXPECT_EQ(copy.element.id() == layer.element.id(), c.keepsElementId) << c.what;
        EXPECT_NE(copy.worker, layer.worker) << c.what;
        EXPECT_NE(copy.persistentStoreId(), layer.persistentStoreId()) << c.what;
        ASSERT_TRUE(copy.maskLoadable) << c.what;
        EXPECT_EQ(copy.maskLoadable->id(), copy.id) << c.what;
        EXPECT_EQ(copy.renderingModel, layer.renderingModel) << c.what;
        EXPECT_EQ(std::tie(copy.startTick, copy.trimTick, copy.layerIndex),
            std::tie(layer.startTick, layer.trimTick, layer.layerIndex))
            << c.what;
        EXPECT_EQ(copy.chromaFilter, layer.chromaFilter) << c.what;
        EXPECT_EQ(copy.cropInsets, layer.cropInsets) << c.what;
        EXPECT_TRUE(copy.isPersonSegmentationEnabled) << c.what;
    }
}

} // namespace
