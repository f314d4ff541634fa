#include <ComposerTools/MaskBufferSize.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace composer_tools {
namespace {

TEST(MaskBufferSizeTest, SizesOfLayers)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        QSizeF element;
        std::optional<QSize> buffers;
    };
    const Case cases[] = {
        { QSizeF(4000, 3000), QSize(1152, 864) },
        { QSizeF(1920, 1080), QSize(1344, 756) },
        { QSizeF(1024, 1024), QSize(1024, 1024) },
        { QSizeF(640, 480), QSize(640, 480) },
        // Narrow layers: no pixel cap on the height, the width never above the layer's.
        { QSizeF(268, 5599), QSize(256, 5348) },
        { QSizeF(100, 11000), QSize(100, 11000) },
        { QSizeF(20, 60000), QSize(20, 16384) },
        { QSizeF(0.4, 30), QSize(1, 30) },
        { QSizeF(0, 30), std::nullopt },
        { QSizeF(30, -1), std::nullopt },
        { QSizeF(inf, 30), std::nullopt },
        { QSizeF(nan, 30), std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maskBufferSize(c.element, 16384), c.buffers) << c.element.width() << " x " << c.element.height();
    }
}

} // namespace
} // namespace composer_tools
