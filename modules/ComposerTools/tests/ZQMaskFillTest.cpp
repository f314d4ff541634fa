#include <ComposerTools/ZQMaskFill.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <vector>

namespace composer_tools {
namespace {

using platform::gpu::PixelBuffer;
using platform::gpu::PixelBufferFormat;

struct Rgba {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint8_t a = 255;
};

// A picture made pixel by pixel, and a mask of its size with padded rows.
struct Buffers {
    std::shared_ptr<PixelBuffer> image;
    std::shared_ptr<PixelBuffer> mask;

    Buffers(int width, int height, const std::function<Rgba(int, int)>& colour)
        : image(PixelBuffer::create(width, height, PixelBufferFormat::bgra32))
        , mask(PixelBuffer::create(width, height, PixelBufferFormat::oneComponent8, 64))
    {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint8_t*>(image->baseAddress())
                + static_cast<std::ptrdiff_t>(y) * image->bytesPerRow();
            for (int x = 0; x < width; ++x) {
                const Rgba c = colour(x, y);
                row[x * 4] = c.b;
                row[x * 4 + 1] = c.g;
                row[x * 4 + 2] = c.r;
                row[x * 4 + 3] = c.a;
            }
        }
        // Stale bytes from an earlier fill, padding included.
        std::fill(mask->baseAddress(), mask->baseAddress() + mask->dataSize(), std::byte { 7 });
    }

    [[nodiscard]] std::uint8_t at(int x, int y) const
    {
        return static_cast<std::uint8_t>(mask->baseAddress()[static_cast<std::ptrdiff_t>(y) * mask->bytesPerRow() + x]);
    }
    [[nodiscard]] std::vector<std::pair<int, int>> selected() const
    {
        std::vector<std::pair<int, int>> cells;
        for (int y = 0; y < mask->height(); ++y) {
            for (int x = 0; x < mask->width(); ++x) {
                if (at(x, y) == 255) {
                    cells.emplace_back(x, y);
                }
            }
        }
        return cells;
    }
    [[nodiscard]] bool onlyZeroAnd255() const
    {
        for (std::size_t i = 0; i < mask->dataSize(); ++i) {
            const auto v = static_cast<std::uint8_t>(mask->baseAddress()[i]);
            const int column = static_cast<int>(i % static_cast<std::size_t>(mask->bytesPerRow()));
            if (column >= mask->width() ? v != 0 : (v != 0 && v != 255)) {
                return false;
            }
        }
        return true;
    }
    std::optional<QColor> fill(double x, double y, float tolerance) { return maskfill(*image, *mask, x, y, tolerance); }
};

// The 4-connected region by breadth-first search, cell by cell.
std::vector<std::uint8_t> referenceFill(const Buffers& buffers, int sx, int sy, float tolerance)
{
    const int w = buffers.image->width();
    const int h = buffers.image->height();
    const std::int64_t t = maskFillThreshold(tolerance);
    const auto px = [&](int x, int y) {
        return reinterpret_cast<const std::uint8_t*>(buffers.image->baseAddress())
            + static_cast<std::ptrdiff_t>(y) * buffers.image->bytesPerRow() + x * 4;
    };
    const std::uint8_t* seed = px(sx, sy);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h, 0);
    const auto matches = [&](int x, int y) {
        const std::uint8_t* p = px(x, y);
        const std::int64_t d = (p[0] - seed[0]) * (p[0] - seed[0]) + (p[1] - seed[1]) * (p[1] - seed[1])
            + (p[2] - seed[2]) * (p[2] - seed[2]);
        return p[3] != 0 && d < t;
    };
    std::deque<std::pair<int, int>> queue { { sx, sy } };
    out[static_cast<std::size_t>(sy) * w + sx] = 255;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        const std::array<std::pair<int, int>, 4> next { { { x - 1, y }, { x + 1, y }, { x, y - 1 }, { x, y + 1 } } };
        for (const auto& [nx, ny] : next) {
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || out[static_cast<std::size_t>(ny) * w + nx] != 0
                || !matches(nx, ny)) {
                continue;
            }
            out[static_cast<std::size_t>(ny) * w + nx] = 255;
            queue.emplace_back(nx, ny);
        }
    }
    return out;
}

void expectMatchesReference(Buffers& buffers, int sx, int sy, float tolerance, const char* name)
{
    ASSERT_TRUE(buffers.fill(sx, sy, tolerance)) << name;
    const auto expected = referenceFill(buffers, sx, sy, tolerance);
    const int w = buffers.mask->width();
    std::size_t differences = 0;
    for (int y = 0; y < buffers.mask->height(); ++y) {
        for (int x = 0; x < w; ++x) {
            differences += buffers.at(x, y) != expected[static_cast<std::size_t>(y) * w + x];
        }
    }
    EXPECT_EQ(differences, 0U) << name;
    EXPECT_TRUE(buffers.onlyZeroAnd255()) << name;
}

const auto uniform = [](Rgba c) { return [c](int, int) { return c; }; };

TEST(ZQMaskFillTest, Threshold)
{
    const std::pair<float, std::int64_t> cases[]
        = { { 0, 0 }, { 1, 195075 }, { -1, 195075 }, { 0.5F, 48769 }, { 0.2F, 7803 } };
    for (const auto& [tolerance, threshold] : cases) {
        EXPECT_EQ(maskFillThreshold(tolerance), threshold) << tolerance;
    }
}

TEST(ZQMaskFillTest, SelectionsOfSmallPictures)
{
    const Rgba black { 0, 0, 0 };
    const Rgba white { 255, 255, 255 };
    const Rgba grey { 128, 128, 128 };
    const Rgba clearGrey { 128, 128, 128, 0 };
    struct Case {
        const char* name;
        std::function<Rgba(int, int)> colour;
        double x;
        double y;
        float tolerance;
        std::vector<std::pair<int, int>> selected;
    };
    const std::vector<Case> cases {
        { "tolerance 0 marks the seed alone", uniform(grey), 1, 1, 0, { { 1, 1 } } },
        { "tolerance 1 takes all but the opposite colour",
            [&](int x, int y) { return x == 2 && y == 0 ? white : black; }, 0, 0, 1,
            { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 } } },
        { "negative tolerance as its size", [&](int x, int y) { return x == 2 && y == 0 ? white : black; }, 0, 0, -1,
            { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 } } },
        { "seed outside clamped to the edges", uniform(grey), -3.7, 2.5, 0, { { 0, 1 } } },
        { "transparent walls bound the fill", [&](int x, int) { return x == 1 ? clearGrey : grey; }, 0, 0, 0.5F,
            { { 0, 0 }, { 0, 1 } } },
        { "diagonals do not connect", [&](int x, int y) { return (x + y) % 2 == 0 ? grey : white; }, 1, 1, 0.1F,
            { { 1, 1 } } },
        { "borders bound a full fill", uniform(grey), 2, 1, 0.1F,
            { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 } } },
    };
    for (const Case& c : cases) {
        Buffers buffers(3, 2, c.colour);
        const auto colour = buffers.fill(c.x, c.y, c.tolerance);
        ASSERT_TRUE(colour) << c.name;
        EXPECT_EQ(buffers.selected(), c.selected) << c.name;
        EXPECT_TRUE(buffers.onlyZeroAnd255()) << c.name;
    }
}

TEST(ZQMaskFillTest, TransparentSeedMovesToTheNearestOpaquePixel)
{
    const Rgba clear { 0, 0, 0, 0 };
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> opaque;
        std::optional<std::pair<int, int>> seed;
    };
    const std::vector<Case> cases {
        { "20 straight up", { { 25, 5 } }, std::pair { 25, 5 } },
        { "20 to the right", { { 45, 25 } }, std::pair { 45, 25 } },
        { "(15, 15) away is too far", { { 40, 40 } }, std::nullopt },
        { "ties: the lower row", { { 21, 25 }, { 25, 21 } }, std::pair { 25, 21 } },
        { "ties: the lower column", { { 29, 25 }, { 21, 25 } }, std::pair { 21, 25 } },
        { "the nearer one", { { 25, 8 }, { 27, 27 } }, std::pair { 27, 27 } },
    };
    for (const Case& c : cases) {
        // Each opaque pixel in a colour of its own, so that the returned colour names it.
        Buffers buffers(60, 60, [&](int x, int y) {
            for (const auto& [ox, oy] : c.opaque) {
                if (ox == x && oy == y) {
                    return Rgba { static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 9 };
                }
            }
            return clear;
        });
        const auto colour = buffers.fill(25, 25, 0);
        ASSERT_EQ(colour.has_value(), c.seed.has_value()) << c.name;
        if (!c.seed) {
            EXPECT_TRUE(buffers.selected().empty()) << c.name;
            continue;
        }
        EXPECT_EQ(*colour, QColor::fromRgbF(c.seed->first / 255.0F, c.seed->second / 255.0F, 9 / 255.0F, 1)) << c.name;
        EXPECT_EQ(buffers.selected(), (std::vector { *c.seed })) << c.name;
    }
}

TEST(ZQMaskFillTest, AgreesWithACellByCellFill)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> level(0, 255);
    std::vector<Rgba> noise(160 * 90);
    for (Rgba& c : noise) {
        c = { static_cast<std::uint8_t>(level(random)), static_cast<std::uint8_t>(level(random)),
            static_cast<std::uint8_t>(level(random)), static_cast<std::uint8_t>(level(random) < 20 ? 0 : 255) };
    }
    for (const float tolerance : { 0.2F, 0.45F, 0.6F, 0.9F }) {
        Buffers buffers(160, 90, [&](int x, int y) { return noise[static_cast<std::size_t>(y) * 160 + x]; });
        const int sx = 80;
        const int sy = 45;
        if (noise[static_cast<std::size_t>(sy) * 160 + sx].a == 0) {
            continue;
        }
        expectMatchesReference(buffers, sx, sy, tolerance, "noise");
    }
    // A spiral maze: long runs turning back and forth in both directions.
    Buffers maze(61, 61, [](int x, int y) {
        const int ring = std::min({ x, y, 60 - x, 60 - y });
        const bool wall = ring % 2 == 1 && !(x == ring && y == ring + 1);
        return wall ? Rgba { 255, 255, 255 } : Rgba { 0, 0, 0 };
    });
    expectMatchesReference(maze, 30, 30, 0.3F, "maze");
}

TEST(ZQMaskFillTest, LargeBuffers)
{
    // Wider than 16-bit coordinates reach.
    Buffers wide(40000, 20, uniform(Rgba { 10, 20, 30 }));
    ASSERT_TRUE(wide.fill(39999, 19, 0.1F));
    EXPECT_EQ(wide.selected().size(), 800000U);
    // A comb of 15,000 teeth: more pending spans than a fixed stack of 10,000 held.
    const int teeth = 15000;
    Buffers comb(teeth * 2, 6, [](int x, int y) {
        return y == 0 || x % 2 == 0 ? Rgba { 0, 0, 0 } : Rgba { 255, 255, 255 };
    });
    ASSERT_TRUE(comb.fill(0, 0, 0.1F));
    EXPECT_EQ(comb.selected().size(), static_cast<std::size_t>(teeth * 2 + teeth * 5));
}

TEST(ZQMaskFillTest, MismatchedBuffersAreRefused)
{
    auto image = PixelBuffer::create(4, 4, PixelBufferFormat::bgra32);
    auto mask = PixelBuffer::create(4, 3, PixelBufferFormat::oneComponent8);
    EXPECT_THROW(maskfill(*image, *mask, 0, 0, 0.5F), std::invalid_argument);
    auto wrongFormat = PixelBuffer::create(4, 4, PixelBufferFormat::oneComponent8);
    EXPECT_THROW(maskfill(*wrongFormat, *wrongFormat, 0, 0, 0.5F), std::invalid_argument);
}

} // namespace
} // namespace composer_tools
