#include <Model/VideoLayerPlacement.hpp>

#include "ComposedElementTestSupport.hpp"

#include <Model/ImageElement.hpp>
#include <Model/VideoElement.hpp>

#include <gtest/gtest.h>

namespace model {
namespace {

const QRectF canvas(0, 0, 640, 480);

ComposedElement layer(ComposableElementWrapper element, std::int64_t startTick, std::int64_t trimTick,
    std::int64_t duration, float audioLevel = 1.0F)
{
    return ComposedElement(audioLevel, std::nullopt, std::nullopt, std::move(element), QUuid::createUuid(), false, 0,
        nullptr, nullptr, std::make_shared<testing::StillMotion<>>(duration), startTick, std::nullopt, trimTick,
        nullptr);
}

VideoElement video()
{
    return VideoElement(QUuid::createUuid(), QRectF(0, 0, 64, 48), 600, {});
}

TEST(VideoLayerPlacementTest, NestedClipsArePlacedThroughEveryCompositionAroundThem)
{
    const ComposedElement clip = layer(video(), 20, 5, 100, 0.5F);
    const Composition inner(
        canvas, { clip, layer(ImageElement(QUuid::createUuid(), canvas), 0, 0, 50) }, QUuid::createUuid());
    const struct {
        const char* name;
        ComposedElement outer;
        std::int64_t startTick;
        std::int64_t trimTick;
        std::int64_t duration;
        float audioLevel;
    } cases[] = {
        // The composition's tick 0 falls at 10: the clip shows from 30 until the composition layer ends at 90.
        { "offset", layer(inner, 10, 0, 80), 30, 5, 60, 0.5F },
        // 30 ticks trimmed: the composition's tick 30 falls at 10, where the clip is already 15 in.
        { "trimmed", layer(inner, 10, 30, 200, 0.5F), 10, 15, 90, 0.25F },
        // The composition layer ends before the clip begins.
        { "cut", layer(inner, 0, 0, 10), -1, 0, 0, 0 },
    };
    for (const auto& testCase : cases) {
        const auto placements = videoLayerPlacements(Composition(canvas, { testCase.outer }, QUuid::createUuid()));
        if (testCase.startTick < 0) {
            EXPECT_TRUE(placements.empty()) << testCase.name;
            continue;
        }
        ASSERT_EQ(placements.size(), 1u) << testCase.name;
        EXPECT_EQ(placements[0].layer.id, clip.id) << testCase.name;
        EXPECT_EQ(placements[0].startTick, testCase.startTick) << testCase.name;
        EXPECT_EQ(placements[0].trimTick, testCase.trimTick) << testCase.name;
        EXPECT_EQ(placements[0].duration, testCase.duration) << testCase.name;
        EXPECT_EQ(placements[0].audioLevel, testCase.audioLevel) << testCase.name;
    }
}

TEST(VideoLayerPlacementTest, TopLevelClipsKeepTheirOwnPlacementDepthFirstInLayerOrder)
{
    const ComposedElement first = layer(video(), 0, 3, 40);
    const ComposedElement nestedClip = layer(video(), 0, 0, 40);
    const ComposedElement last = layer(video(), 50, 0, 40);
    const Composition inner(canvas, { nestedClip }, QUuid::createUuid());
    const Composition outer(canvas, { first, layer(inner, 10, 0, 40), last }, QUuid::createUuid());
    const auto placements = videoLayerPlacements(outer);
    ASSERT_EQ(placements.size(), 3u);
    EXPECT_EQ(placements[0].layer.id, first.id);
    EXPECT_EQ(placements[0].trimTick, 3);
    EXPECT_EQ(placements[1].layer.id, nestedClip.id);
    EXPECT_EQ(placements[1].startTick, 10);
    EXPECT_EQ(placements[2].layer.id, last.id);
}

} // namespace
} // namespace model
