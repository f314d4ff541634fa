#include <ComposerTools/MaskBrushStamps.hpp>

#include <gtest/gtest.h>

namespace composer_tools {
namespace {

TEST(MaskBrushStampsTest, StampSizeSpacingAndOpacity)
{
    struct Case {
        double size;
        double viewPointsPerPixel;
        double opacity;
        int diameter;
        double step;
        double stamps;
        double stampOpacity;
    };
    const Case cases[] = {
        { 40, 1, 1, 40, 4, 10, 1 },
        { 40, 1, 0.5, 40, 4, 10, 0.066967 },
        { 40, 1, 0.25, 40, 4, 10, 0.028358 },
        { 80, 1, 0.5, 80, 4, 20, 0.034064 },
        { 1, 1, 0.5, 1, 0.5, 2, 0.292893 },
        { 3, 1, 0.3, 3, 0.5, 6, 0.057713 },
        // Zoomed in to 4 points a pixel: a 2-point brush still stamps one pixel.
        { 2, 4, 1, 1, 0.5, 2, 1 },
        { 40, 2, 1, 20, 2, 10, 1 },
        { 20, 1, 0.01, 20, 2, 10, 1.0 / 255 },
    };
    for (const Case& c : cases) {
        const MaskBrushMetrics metrics = MaskBrushMetrics::make(c.size, c.viewPointsPerPixel, c.opacity);
        EXPECT_EQ(metrics.diameter, c.diameter) << c.size << " " << c.opacity;
        EXPECT_DOUBLE_EQ(metrics.brushStep, c.step) << c.size << " " << c.opacity;
        EXPECT_DOUBLE_EQ(metrics.stampsPerDiameter, c.stamps) << c.size << " " << c.opacity;
        EXPECT_NEAR(metrics.stampOpacity, c.stampOpacity, 5e-7) << c.size << " " << c.opacity;
    }
}

TEST(MaskBrushStampsTest, StampsStandOneStepApartAcrossEvents)
{
    struct Move {
        QPointF to;
        std::vector<QPointF> stamps;
    };
    struct Case {
        const char* name;
        std::vector<Move> moves;
    };
    const std::vector<Case> cases {
        { "2.5 steps then 0.5",
            { { QPointF(5, 0), { QPointF(2, 0), QPointF(4, 0) } }, { QPointF(6, 0), { QPointF(6, 0) } } } },
        { "shorter than a step draws nothing", { { QPointF(1, 0), {} }, { QPointF(1.5, 0), {} } } },
        { "standing still", { { QPointF(0, 0), {} } } },
        { "round a corner",
            { { QPointF(3, 0), { QPointF(2, 0) } }, { QPointF(3, 3), { QPointF(3, 1), QPointF(3, 3) } } } },
    };
    for (const Case& c : cases) {
        MaskBrushPath path { QPointF(0, 0), 0 };
        for (const Move& move : c.moves) {
            const std::vector<QPointF> stamps = path.stamping(move.to, 2);
            ASSERT_EQ(stamps.size(), move.stamps.size()) << c.name;
            for (std::size_t i = 0; i < stamps.size(); ++i) {
                EXPECT_NEAR(stamps[i].x(), move.stamps[i].x(), 1e-12) << c.name;
                EXPECT_NEAR(stamps[i].y(), move.stamps[i].y(), 1e-12) << c.name;
            }
            EXPECT_EQ(path.currPoint, move.to) << c.name;
        }
    }
}

} // namespace
} // namespace composer_tools
