#include "SignedDistanceField.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace font_atlas {
namespace {

TEST(DistanceFieldTest, DistancesMapToBytesAroundTheOutline)
{
    struct Case {
        float distance;
        float margin;
        std::uint8_t byte;
    };
    for (const Case& c : { Case { 0.0F, 8.0F, 127 }, Case { 8.0F, 8.0F, 255 }, Case { -8.0F, 8.0F, 0 },
             Case { 100.0F, 8.0F, 255 }, Case { -100.0F, 8.0F, 0 }, Case { 4.0F, 8.0F, 191 },
             Case { -4.0F, 8.0F, 63 }, Case { 1.0F, 3.5F, 163 },
             // Without a margin (damaged atlas) only the side counts; never a division by zero.
             Case { 2.0F, 0.0F, 255 }, Case { -2.0F, 0.0F, 0 }, Case { NAN, 8.0F, 0 } }) {
        EXPECT_EQ(distanceByte(c.distance, c.margin), c.byte) << c.distance << " / " << c.margin;
    }
}

struct Field {
    static constexpr int side = 512;
    std::vector<std::uint8_t> bitmap = std::vector<std::uint8_t>(side * side, 0);
    std::vector<float> distances = std::vector<float>(side * side);
    std::vector<Int16Point> nearest = std::vector<Int16Point>(side * side);

    void fillSquare(int left, int top, int size)
    {
        for (int y = top; y < top + size; ++y) {
            for (int x = left; x < left + size; ++x) {
                bitmap[static_cast<std::size_t>(y * side + x)] = 255;
            }
        }
    }
    float at(int x, int y) const { return distances[static_cast<std::size_t>(y * side + x)]; }
};

TEST(DistanceFieldTest, DeadReckoningGivesSignedDistancesToTheNearestEdge)
{
    Field field;
    field.fillSquare(100, 100, 100);
    computeSignedDistanceField(field.bitmap, Field::side, Field::side, field.distances, field.nearest);
    const float initial = std::hypot(512.0F, 512.0F);
    struct Case {
        int x;
        int y;
        float distance;
    };
    // Edge pixels are the outside ring at 99/200 and the inside ring at 100/199.
    for (const Case& c : { Case { 99, 150, 0.0F }, Case { 100, 150, 0.0F }, Case { 90, 150, -9.0F },
             Case { 130, 150, 30.0F }, Case { 150, 150, 49.0F }, Case { 120, 150, 20.0F }, Case { 150, 210, -10.0F },
             // Corner pixels are no edge (no 4-neighbour differs): the nearest edge of (90, 90) is (99, 100).
             Case { 90, 90, -std::hypot(9.0F, 10.0F) }, Case { 400, 150, -200.0F },
             // The outermost rows and columns keep the initial distance (negated: outside).
             Case { 0, 0, -initial }, Case { 511, 300, -initial }, Case { 300, 0, -initial },
             // Row and column 510 are only touched by the edge pass.
             Case { 510, 150, -initial }, Case { 150, 510, -initial } }) {
        EXPECT_NEAR(field.at(c.x, c.y), c.distance, 1e-3) << c.x << ", " << c.y;
    }
}

TEST(DistanceFieldTest, HalvingAveragesTwoByTwoBlocks)
{
    const std::vector<float> field { 1, 3, 10, 20, //
        5, 7, 30, 40, //
        -1, -1, 0, 0, //
        -1, -5, 2, 6 };
    std::vector<float> half(4);
    halveField(field, 4, 4, half);
    EXPECT_EQ(half, (std::vector<float> { 4, 25, -2, 2 }));
}

} // namespace
} // namespace font_atlas
