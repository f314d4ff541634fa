#include "FrameSampling.hpp"

#include "PersonSegmentation/PersonSegmentationError.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace person_segmentation {
namespace {

// A frame of one colour, with `padding` extra bytes a row filled with a value that must not leak in.
struct SolidFrame {
    SolidFrame(int width, int height, FramePixelFormat format, std::array<std::uint8_t, 4> pixel, int padding = 0)
        : bytesPerRow(width * 4 + padding)
        , bytes(static_cast<std::size_t>(bytesPerRow * height), std::byte { 0xEE })
        , format(format)
        , width(width)
        , height(height)
    {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    bytes[static_cast<std::size_t>(y * bytesPerRow + x * 4 + c)] = std::byte { pixel[c] };
                }
            }
        }
    }

    [[nodiscard]] FrameView view() const { return { width, height, bytesPerRow, format, bytes.data() }; }

    int bytesPerRow;
    std::vector<std::byte> bytes;
    FramePixelFormat format;
    int width;
    int height;
};

TEST(FrameSampling, LetterboxRectFitsAndCentres)
{
    struct Case {
        int width;
        int height;
        QRect expected;
    };
    const std::array cases {
        Case { 1280, 720, { 0, 56, 256, 144 } },
        Case { 720, 1280, { 56, 0, 144, 256 } },
        Case { 500, 500, { 0, 0, 256, 256 } },
        Case { 64, 32, { 0, 64, 256, 128 } },
        Case { 10000, 1, { 0, 127, 256, 1 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(letterboxRect(c.width, c.height, 256), c.expected) << c.width << "x" << c.height;
    }
}

TEST(FrameSampling, LetterboxReadsChannelsByFormatAndLeavesBandsBlack)
{
    struct Case {
        FramePixelFormat format;
        std::array<std::uint8_t, 4> pixel;
    };
    // Both byte orders of red 255, green 128, blue 0.
    const std::array cases {
        Case { FramePixelFormat::bgra32, { 0, 128, 255, 255 } },
        Case { FramePixelFormat::rgba32, { 255, 128, 0, 255 } },
    };
    constexpr int side = 16;
    constexpr std::size_t plane = side * side;
    for (const Case& c : cases) {
        const SolidFrame frame(40, 20, c.format, c.pixel, 12);
        std::vector<float> planar(3 * plane, -1.0F);
        letterbox(frame.view(), side, planar.data());
        const QRect rect = letterboxRect(40, 20, side);
        for (int y = 0; y < side; ++y) {
            const bool inside = y >= rect.y() && y < rect.y() + rect.height();
            const auto i = static_cast<std::size_t>(y * side + 3);
            EXPECT_FLOAT_EQ(planar[i], inside ? 1.0F : 0.0F) << "red, row " << y;
            EXPECT_NEAR(planar[plane + i], inside ? 128.0F / 255.0F : 0.0F, 1e-6) << "green, row " << y;
            EXPECT_FLOAT_EQ(planar[2 * plane + i], 0.0F) << "blue, row " << y;
        }
    }
}

TEST(FrameSampling, LetterboxAveragesTheFootprintAndKeepsEdgesInPlace)
{
    // Left 3/4 white, right 1/4 black, 1280 wide: the boundary lands at column 192 of 256.
    SolidFrame frame(1280, 720, FramePixelFormat::rgba32, { 255, 255, 255, 255 });
    for (int y = 0; y < 720; ++y) {
        for (int x = 960; x < 1280; ++x) {
            for (int c = 0; c < 3; ++c) {
                frame.bytes[static_cast<std::size_t>(y * frame.bytesPerRow + x * 4 + c)] = std::byte { 0 };
            }
        }
    }
    std::vector<float> planar(3 * 256 * 256);
    letterbox(frame.view(), 256, planar.data());
    const int row = 128 * 256;
    EXPECT_FLOAT_EQ(planar[row + 191], 1.0F);
    EXPECT_FLOAT_EQ(planar[row + 192], 0.0F);
}

TEST(FrameSampling, InvalidFramesAreRefused)
{
    const std::vector<std::byte> bytes(64);
    struct Case {
        const char* name;
        FrameView frame;
        PersonSegmentationError expected;
    };
    const std::array cases {
        Case {
            "zero width", { 0, 4, 16, FramePixelFormat::bgra32, bytes.data() }, PersonSegmentationError::invalidFrame },
        Case { "negative height", { 4, -1, 16, FramePixelFormat::bgra32, bytes.data() },
            PersonSegmentationError::invalidFrame },
        Case {
            "short rows", { 4, 4, 15, FramePixelFormat::bgra32, bytes.data() }, PersonSegmentationError::invalidFrame },
        Case { "no bytes", { 4, 4, 16, FramePixelFormat::bgra32, nullptr }, PersonSegmentationError::invalidFrame },
        Case { "unknown format", { 4, 4, 16, static_cast<FramePixelFormat>(9), bytes.data() },
            PersonSegmentationError::unsupportedPixelFormat },
    };
    for (const Case& c : cases) {
        try {
            validate(c.frame);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const PersonSegmentationException& error) {
            EXPECT_EQ(error.code(), c.expected) << c.name;
        }
    }
    EXPECT_NO_THROW(validate({ 4, 4, 16, FramePixelFormat::rgba32, bytes.data() }));
}

TEST(FrameSampling, ResampleStretchesTheSourceRectOverTheMask)
{
    // An 8-square map whose rows 2..5 hold the picture: its top half certain, its bottom half empty.
    constexpr int side = 8;
    std::vector<float> square(side * side, 0.5F);
    for (int y = 2; y < 4; ++y) {
        for (int x = 0; x < side; ++x) {
            square[static_cast<std::size_t>(y * side + x)] = 1.0F;
            square[static_cast<std::size_t>((y + 2) * side + x)] = 0.0F;
        }
    }
    constexpr int maskSide = 16;
    std::vector<std::byte> mask(maskSide * (maskSide + 3));
    resampleToMask(square.data(), side, { 0, 2, side, 4 }, mask.data(), maskSide, maskSide, maskSide + 3);
    const auto at
        = [&](int x, int y) { return std::to_integer<int>(mask[static_cast<std::size_t>(y * (maskSide + 3) + x)]); };
    EXPECT_EQ(at(0, 0), 255);
    EXPECT_EQ(at(15, 5), 255);
    EXPECT_EQ(at(7, 10), 0);
    EXPECT_EQ(at(15, 15), 0);
    // Halfway between the two halves lies between the two values, not at the grey bands outside the rect.
    EXPECT_GT(at(4, 7), 64);
    EXPECT_LT(at(4, 7), 255);
    EXPECT_LT(at(4, 8), 192);
}

} // namespace
} // namespace person_segmentation
