#include <Model/ComposedElement.hpp>

#include "ComposedElementTestSupport.hpp"
#include "IdleWorkerTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace model {
namespace {

using platform::hashing::hashOf;
using testing::IdleWorker;
using testing::LayerFields;
using testing::RecordingQuadBuffersFactory;

common::ChromaFilter greenKey(bool enabled = true)
{
    return common::ChromaFilter(enabled, QColor(0, 255, 0), 0.4f, 0.1f);
}

TEST(ComposedElementTest, SharedReferencesTakeNoPart)
{
    LayerFields fields;
    const ComposedElement plain = fields.make();
    fields.quadBuffers
        = std::make_shared<metal_globals::MetalQuadBuffers>(platform::geometry::EdgeInsets {}, nullptr, nullptr);
    const ComposedElement other = fields.make();
    EXPECT_NE(plain.persistentStoreId(), other.persistentStoreId());
    EXPECT_NE(plain.quadBuffers(), other.quadBuffers());
    EXPECT_EQ(plain, other);
    EXPECT_EQ(hashOf(plain), hashOf(other));
}

TEST(ComposedElementTest, EveryComparedFieldMatters)
{
    const LayerFields base;
    const std::vector<std::pair<const char*, std::function<void(LayerFields&)>>> changes {
        { "id", [](LayerFields& f) { f.id = QUuid::createUuid(); } },
        { "audioLevel", [](LayerFields& f) { f.audioLevel = 0.5f; } },
        { "chroma present", [](LayerFields& f) { f.chromaFilter = greenKey(false); } },
        { "crop present",
            [](LayerFields& f) {
                f.cropInsets = platform::geometry::EdgeInsets { 0, 0, 1, 1 };
            } },
        { "element", [](LayerFields& f) { f.element = ImageElement(QUuid::createUuid(), QRectF(0, 0, 640, 480)); } },
        { "segmentation", [](LayerFields& f) { f.isPersonSegmentationEnabled = true; } },
        { "layerIndex", [](LayerFields& f) { f.layerIndex = 1; } },
        { "mask present", [](LayerFields& f) { f.maskLoadable = MaskLoadable::create(QUrl("file:///m.png")); } },
        { "startTick", [](LayerFields& f) { f.startTick = 1; } },
        { "tool document", [](LayerFields& f) { f.toolDocument = ToolDocument {}; } },
        { "trimTick", [](LayerFields& f) { f.trimTick = 1; } },
        { "motion", [](LayerFields& f) { f.duration = 121; } },
    };
    for (const auto& [name, change] : changes) {
        LayerFields changed = base;
        change(changed);
        EXPECT_NE(changed.make(), base.make()) << name;
        EXPECT_NE(hashOf(changed.make()), hashOf(base.make())) << name;
    }
}

TEST(ComposedElementTest, MasksCompareByImageUrl)
{
    LayerFields a;
    a.maskLoadable = MaskLoadable::create(QUrl("file:///masks/one.png"));
    LayerFields b;
    b.maskLoadable = MaskLoadable::create(QUrl("file:///masks/one.png"));
    EXPECT_EQ(a.make(), b.make());
    EXPECT_EQ(hashOf(a.make()), hashOf(b.make()));
    b.maskLoadable = MaskLoadable::create(QUrl("file:///masks/two.png"));
    EXPECT_NE(a.make(), b.make());
}

TEST(ComposedElementTest, ChromaFilterPresenceMattersWhateverItsFlag)
{
    LayerFields keyed;
    keyed.chromaFilter = greenKey(false);
    EXPECT_NE(keyed.make(), LayerFields {}.make());
    LayerFields same;
    same.chromaFilter = greenKey(false);
    EXPECT_EQ(keyed.make(), same.make());
    same.chromaFilter = greenKey(true);
    EXPECT_NE(keyed.make(), same.make());
}

TEST(ComposedElementTest, QuadBuffersAreMadeOnFirstUseFromTheCrop)
{
    const auto factory = std::make_shared<RecordingQuadBuffersFactory>();
    LayerFields fields;
    fields.factory = factory;

    const ComposedElement uncropped = fields.make();
    const ComposedElement alsoUncropped = fields.make();
    EXPECT_EQ(factory->defaultRequests, 0);
    EXPECT_EQ(uncropped.quadBuffers(), factory->defaultBuffers);
    EXPECT_EQ(alsoUncropped.quadBuffers(), factory->defaultBuffers);
    EXPECT_TRUE(factory->madeFor.empty());

    fields.cropInsets = platform::geometry::EdgeInsets { 0, 0, 1, 1 };
    const ComposedElement whole = fields.make();
    const ComposedElement copy = whole;
    const auto own = whole.quadBuffers();
    EXPECT_NE(own, factory->defaultBuffers);
    EXPECT_EQ(own->insets(), (platform::geometry::EdgeInsets { 0, 0, 1, 1 }));
    EXPECT_EQ(copy.quadBuffers(), own);
    EXPECT_EQ(whole.quadBuffers(), own);
    EXPECT_EQ(factory->madeFor.size(), 1u);

    factory->failToMake = true;
    fields.cropInsets = platform::geometry::EdgeInsets { 0.1, 0.1, 0.9, 0.9 };
    EXPECT_EQ(fields.make().quadBuffers(), factory->defaultBuffers);
}

TEST(ComposedElementTest, GivenQuadBuffersAreKept)
{
    const auto factory = std::make_shared<RecordingQuadBuffersFactory>();
    LayerFields fields;
    fields.factory = factory;
    fields.cropInsets = platform::geometry::EdgeInsets { 0.2, 0, 1, 1 };
    fields.quadBuffers
        = std::make_shared<metal_globals::MetalQuadBuffers>(platform::geometry::EdgeInsets {}, nullptr, nullptr);
    ComposedElement layer = fields.make();
    EXPECT_EQ(layer.quadBuffers(), fields.quadBuffers);
    EXPECT_TRUE(factory->madeFor.empty());

    const ComposedElement before = layer;
    const auto replacement
        = std::make_shared<metal_globals::MetalQuadBuffers>(platform::geometry::EdgeInsets {}, nullptr, nullptr);
    layer.setQuadBuffers(replacement);
    EXPECT_EQ(layer.quadBuffers(), replacement);
    EXPECT_EQ(before.quadBuffers(), fields.quadBuffers);
}

TEST(ComposedElementTest, WorkerIsSharedByCopiesAndIgnoredByEquality)
{
    LayerFields fields;
    fields.worker = std::make_shared<IdleWorker>();
    const ComposedElement layer = fields.make();
    const ComposedElement copy = layer;
    EXPECT_EQ(copy.worker, layer.worker);
    EXPECT_EQ(layer, LayerFields {}.make());
}

TEST(ComposedElementTest, DurationAndEndTickFollowTheMotion)
{
    const ComposedElement layer = testing::layerAt(0, 30, 120);
    EXPECT_EQ(layer.duration(), 120);
    EXPECT_EQ(layer.endTick(), 150);

    // Damaged ticks saturate instead of overflowing.
    constexpr auto maxTick = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(testing::layerAt(0, maxTick - 10, 120).endTick(), maxTick);
    EXPECT_EQ(testing::layerAt(0, std::numeric_limits<std::int64_t>::min() + 5, -120).endTick(),
        std::numeric_limits<std::int64_t>::min());
}

TEST(ComposedElementTest, LayerOrder)
{
    struct Case {
        std::int64_t aIndex, aTick, bIndex, bTick;
        bool less, lessOrEqual, greater, greaterOrEqual;
    };
    const std::vector<Case> cases {
        { 0, 100, 1, 0, true, true, false, false },
        { 1, 0, 1, 5, true, true, false, false },
        { 1, 5, 1, 0, false, false, true, true },
        { 1, 5, 1, 5, false, true, false, true },
        { 2, 0, 1, 500, false, false, true, true },
    };
    for (const auto& c : cases) {
        const ComposedElement a = testing::layerAt(c.aIndex, c.aTick);
        const ComposedElement b = testing::layerAt(c.bIndex, c.bTick, 999);
        EXPECT_EQ(a < b, c.less) << c.aIndex << "," << c.aTick << " vs " << c.bIndex << "," << c.bTick;
        EXPECT_EQ(a <= b, c.lessOrEqual);
        EXPECT_EQ(a > b, c.greater);
        EXPECT_EQ(a >= b, c.greaterOrEqual);
    }
}

} // namespace
} // namespace model
