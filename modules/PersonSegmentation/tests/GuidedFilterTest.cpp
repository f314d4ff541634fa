#include "GuidedFilter.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace person_segmentation {
namespace {

// A guide with a sharp vertical edge at column 20 and an input that ramps across it over 16 columns, as an
// upscaled coarse mask does.
struct EdgeScene {
    static constexpr int width = 40;
    static constexpr int height = 12;
    std::vector<float> guide = std::vector<float>(width * height);
    std::vector<float> input = std::vector<float>(width * height);

    EdgeScene()
    {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                guide[y * width + x] = x < 20 ? 0.9F : 0.1F;
                input[y * width + x] = std::clamp((28.0F - static_cast<float>(x)) / 16.0F, 0.0F, 1.0F);
            }
        }
    }

    [[nodiscard]] float at(int x) const { return input[6 * width + x]; }
};

TEST(GuidedFilter, PullsASoftMaskOntoTheGuidesEdge)
{
    EdgeScene scene;
    const float jumpBefore = scene.at(19) - scene.at(20);
    guidedFilter(scene.guide, { scene.input, EdgeScene::width, EdgeScene::height }, 4, 0.001F);
    const float jumpAfter = scene.at(19) - scene.at(20);
    EXPECT_GT(jumpAfter, 4.0F * jumpBefore);
    // Far from the edge the mask keeps its level.
    EXPECT_NEAR(scene.at(2), 1.0F, 0.05F);
    EXPECT_NEAR(scene.at(37), 0.0F, 0.05F);
}

TEST(GuidedFilter, FlatGuideSmoothsAndKeepsConstantsExact)
{
    const int width = 9;
    const int height = 7;
    const std::vector<float> guide(width * height, 0.5F);
    std::vector<float> constant(width * height, 0.75F);
    guidedFilter(guide, { constant, width, height }, 3, 0.01F);
    for (const float value : constant) {
        EXPECT_NEAR(value, 0.75F, 1e-5F);
    }
    // Windows larger than the plane are cut at its borders rather than read past them.
    std::vector<float> spike(width * height, 0.0F);
    spike[3 * width + 4] = 1.0F;
    guidedFilter(guide, { spike, width, height }, 20, 0.01F);
    float total = 0.0F;
    for (const float value : spike) {
        EXPECT_GE(value, 0.0F);
        total += value;
    }
    EXPECT_NEAR(spike[0], spike[width * height - 1], 1e-5F);
    EXPECT_NEAR(total, 1.0F, 1e-4F);
}

} // namespace
} // namespace person_segmentation
