#include "YuvRgbRows.hpp"


#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

using platform::media::detail::FramePtr;
using platform::media::detail::makePicture;
using platform::media::detail::RgbaOverYuvRows;

struct OverlayCase {
    int matrix;
    double red; // the luma weights the matrix is defined by
    double blue;
    bool fullRange;
};

// Premultiplied RGBA over random YUV (much of it outside the RGB gamut) against the blend in double precision:
// each sample within half a step (and a little for the tables' rounding) of
//   Y = black + (Y below - black)(1 - a) + luma(colour),  C = 128 + (C below - 128)(1 - mean a) + chroma(mean colour).
// Blocks of four transparent pixels keep the samples below exactly; opaque ones do not depend on them.
TEST(YuvOverlayTest, RowsOverAPictureBlendInYuvAndLeaveItUntouchedWhereTransparent)
{
    const OverlayCase cases[] = {
        { SWS_CS_ITU709, 0.2126, 0.0722, false },
        { SWS_CS_ITU601, 0.299, 0.114, false },
        { SWS_CS_ITU709, 0.2126, 0.0722, true },
    };
    const QSize size(48, 10);
    for (const OverlayCase& item : cases) {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> byte(0, 255);
        const FramePtr below = makePicture(AV_PIX_FMT_YUV420P, size);
        for (int plane = 0; plane < 3; ++plane) {
            const int rows = plane == 0 ? size.height() : size.height() / 2;
            for (int index = 0; index < below->linesize[plane] * rows; ++index) {
                below->data[plane][index] = static_cast<uint8_t>(byte(random));
            }
        }
        // Columns 0-7 transparent, 8-15 opaque, the rest anything; colour never above alpha.
        const FramePtr rgba = makePicture(AV_PIX_FMT_RGBA, size);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                uint8_t* pixel = rgba->data[0] + y * rgba->linesize[0] + x * 4;
                const int alpha = x < 8 ? 0 : (x < 16 ? 255 : byte(random));
                for (int channel = 0; channel < 3; ++channel) {
                    pixel[channel] = static_cast<uint8_t>(alpha == 0 ? 0 : byte(random) % (alpha + 1));
                }
                pixel[3] = static_cast<uint8_t>(alpha);
            }
        }
        const FramePtr out = makePicture(AV_PIX_FMT_YUV420P, size);
        RgbaOverYuvRows({ item.matrix, item.fullRange }).convert(*rgba, *below, *out, 0, size.height() / 2);

        const double green = 1 - item.red - item.blue;
        const double black = item.fullRange ? 0 : 16;
        const double lumaScale = item.fullRange ? 1.0 : 219.0 / 255.0;
        const double chromaScale = item.fullRange ? 1.0 : 224.0 / 255.0;
        const auto at = [](const FramePtr& frame, int plane, int x, int y) {
            return static_cast<double>(frame->data[plane][y * frame->linesize[plane] + x]);
        };
        const auto component = [&](int x, int y, int index) { return at(rgba, 0, x * 4 + index, y); };
        const auto lumaOf = [&](int x, int y) {
            return item.red * component(x, y, 0) + green * component(x, y, 1) + item.blue * component(x, y, 2);
        };
        const auto near = [](double actual, double expected) {
            return std::abs(actual - std::clamp(expected, 0.0, 255.0)) <= 0.5 + 1.0 / 256;
        };
        int wrong = 0;
        int untouched = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const double kept = 1 - component(x, y, 3) / 255;
                const double expected = black + (at(below, 0, x, y) - black) * kept + lumaScale * lumaOf(x, y);
                wrong += near(at(out, 0, x, y), expected) ? 0 : 1;
                untouched += x < 8 && at(out, 0, x, y) == at(below, 0, x, y) ? 1 : 0;
            }
        }
        for (int y = 0; y < size.height(); y += 2) {
            for (int x = 0; x < size.width(); x += 2) {
                double alpha = 0;
                double luma = 0;
                double red = 0;
                double blue = 0;
                for (const auto& [dx, dy] : { std::pair { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } }) {
                    alpha += component(x + dx, y + dy, 3) / 255 / 4;
                    luma += lumaOf(x + dx, y + dy) / 4;
                    red += component(x + dx, y + dy, 0) / 4;
                    blue += component(x + dx, y + dy, 2) / 4;
                }
                const double u = 128 + (at(below, 1, x / 2, y / 2) - 128) * (1 - alpha)
                    + chromaScale * (blue - luma) / (2 * (1 - item.blue));
                const double v = 128 + (at(below, 2, x / 2, y / 2) - 128) * (1 - alpha)
                    + chromaScale * (red - luma) / (2 * (1 - item.red));
                wrong += near(at(out, 1, x / 2, y / 2), u) ? 0 : 1;
                wrong += near(at(out, 2, x / 2, y / 2), v) ? 0 : 1;
                untouched += x < 8 && at(out, 1, x / 2, y / 2) == at(below, 1, x / 2, y / 2)
                        && at(out, 2, x / 2, y / 2) == at(below, 2, x / 2, y / 2)
                    ? 1
                    : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << item.matrix << (item.fullRange ? " full" : " video");
        EXPECT_EQ(untouched, 8 * size.height() + 4 * size.height() / 2) << item.matrix;
    }
}

} // namespace
