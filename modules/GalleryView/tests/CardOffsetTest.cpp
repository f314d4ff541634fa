#include <GalleryView/CardOffset.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using gallery_view::draggedOffset;
using gallery_view::releaseTarget;

TEST(CardOffset, DraggingFollowsThePointerUntilOpenThenResistsAndStopsAtHalfTheWidth)
{
    struct Case {
        double start;
        double translation;
        double width;
        double expected;
    };
    const Case cases[] = {
        { 0, 30, 375, 0 }, // right of closed
        { 0, -50, 375, -50 },
        { -88, 10, 375, -78 },
        { 0, -88, 375, -88 },
        { 0, -108, 375, -88 - (std::sqrt(222.0) - std::sqrt(22.0)) }, // 20 past open: about -98.2
        { -88, -20, 375, -88 - (std::sqrt(222.0) - std::sqrt(22.0)) },
        { 0, -5000, 375, -187.5 },
        { 0, -5000, 200, -100 },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(draggedOffset(c.start, c.translation, c.width), c.expected, 1e-9)
            << c.start << " + " << c.translation;
    }
    EXPECT_NEAR(draggedOffset(0, -108, 375), -98.2, 0.05);
}

TEST(CardOffset, ReleaseSettlesByPositionAndVelocity)
{
    struct Case {
        double offset;
        double velocity;
        std::optional<double> expected;
    };
    const Case cases[] = {
        { 0, 0, std::nullopt },
        { -88, 500, std::nullopt },
        { -88, -500, std::nullopt },
        { -40, 0, -88 },
        { -39, 0, 0 },
        { -10, -1, -88 },
        { -80, 1, 0 },
        { -98, 900, -88 }, // past open: open whatever the velocity
        { -98, -900, -88 },
        { -98, 0, -88 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(releaseTarget(c.offset, c.velocity), c.expected) << c.offset << " at " << c.velocity;
    }
}

} // namespace
