#include <Model/Composition.hpp>

#include "ComposedElementTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace model {
namespace {

using platform::hashing::hashOf;
using testing::layerAt;

const QUuid compositionId { "{c0ffee00-1234-4abc-8def-0123456789ab}" };
const QRectF canvas(0, 0, 1920, 1080);

std::vector<std::pair<std::int64_t, std::int64_t>> rowsAndTicks(const Composition& composition)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> result;
    for (const auto& layer : composition.composedElements) {
        result.emplace_back(layer.layerIndex, layer.startTick);
    }
    return result;
}

TEST(CompositionTest, LayersAreStoredInLayerOrderStably)
{
    const Composition sorted(canvas, { layerAt(2, 0), layerAt(0, 50), layerAt(0, 10) }, compositionId);
    EXPECT_EQ(
        rowsAndTicks(sorted), (std::vector<std::pair<std::int64_t, std::int64_t>> { { 0, 10 }, { 0, 50 }, { 2, 0 } }));

    const ComposedElement first = layerAt(1, 5);
    const ComposedElement second = layerAt(1, 5);
    const Composition tied(canvas, { layerAt(3, 0), first, second }, compositionId);
    EXPECT_EQ(tied.composedElements[0].id, first.id);
    EXPECT_EQ(tied.composedElements[1].id, second.id);
}

TEST(CompositionTest, DurationIsTheLatestEndNeverNegative)
{
    struct Case {
        std::vector<ComposedElement> layers;
        double duration;
    };
    const std::vector<Case> cases {
        { {}, 0 },
        { { layerAt(0, 0, 120), layerAt(1, 200, 100) }, 300 },
        { { layerAt(1, 200, 100), layerAt(0, 0, 120) }, 300 },
        { { layerAt(0, -50, 30) }, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Composition(canvas, c.layers, compositionId).duration, c.duration);
    }
}

TEST(CompositionTest, ReplacingLayersKeepsTheStoredDuration)
{
    Composition composition(canvas, { layerAt(0, 0, 120) }, compositionId);
    composition.composedElements = { layerAt(0, 0, 500) };
    EXPECT_EQ(composition.duration, 120);
}

TEST(CompositionTest, EqualityIgnoresTheStoreIdentifierButNotLayerOrder)
{
    const ComposedElement a = layerAt(0, 0);
    const ComposedElement b = layerAt(1, 0);
    const Composition one(canvas, { a, b }, compositionId, QString("prop"));
    const Composition two(canvas, { a, b }, compositionId, QString("prop"));
    EXPECT_NE(one.persistentStoreId(), two.persistentStoreId());
    EXPECT_EQ(one, two);
    EXPECT_EQ(hashOf(one), hashOf(two));

    Composition reordered = one;
    std::swap(reordered.composedElements[0], reordered.composedElements[1]);
    EXPECT_NE(reordered, one);
    EXPECT_NE(hashOf(reordered), hashOf(one));

    const std::vector<std::function<void(Composition&)>> changes {
        [](Composition& c) { c.canvasFrame.setWidth(1280); },
        [](Composition& c) { c.composedElements.pop_back(); },
        [](Composition& c) { c.duration = 61; },
        [](Composition& c) { c.propGuid = std::nullopt; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Composition changed = one;
        changes[i](changed);
        EXPECT_NE(changed, one) << i;
        EXPECT_NE(hashOf(changed), hashOf(one)) << i;
    }
    EXPECT_NE(Composition(canvas, { a, b }, QUuid::createUuid(), QString("prop")), one);
}

} // namespace
} // namespace model
