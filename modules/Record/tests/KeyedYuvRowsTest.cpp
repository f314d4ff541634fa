// Keying and blending video layers in their YUV samples on the processor: the key matches the layer shader's on the
// RGB the readers make, each vectorised kernel gives the scalar kernel's bytes, and the stack lays layers over a
// 4:2:0 or 4:4:4 bottom with each chroma sample's coverage over the pixels it covers, at any size.
#include "KeyedYuvRows.hpp"
#include "YuvLayerStack.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using platform::media::YuvMatrix;
using record::ChromaKeyTerms;
using record::Coverage;
using record::CoverageStep;

const common::ChromaFilter greenKey(true, QColor(0, 255, 0), 0.2F, 0.1F);

struct Weights {
    double red;
    double blue;
};

Weights weightsOf(YuvMatrix matrix) { return matrix == YuvMatrix::bt709 ? Weights { 0.2126, 0.0722 } : Weights { 0.299, 0.114 }; }

// Video-range U and V of a full-range RGB colour in `matrix`, rounded.
std::pair<int, int> chromaSamples(double red, double green, double blue, YuvMatrix matrix)
{
    const Weights k = weightsOf(matrix);
    const double luma = k.red * red + (1 - k.red - k.blue) * green + k.blue * blue;
    return { static_cast<int>(std::lround(128 + 224 * (blue - luma) / (2 * (1 - k.blue)))),
        static_cast<int>(std::lround(128 + 224 * (red - luma) / (2 * (1 - k.red)))) };
}

// The layer shader's key on a full-range RGB colour (TexturedQuadFragment.glsl), in 1/256 steps.
double shaderCoverage(double red, double green, double blue, const common::ChromaFilter& key)
{
    const double cr = 0.5 * red - 0.418687589 * green - 0.081312411 * blue;
    const double cb = -0.168735892 * red - 0.331264108 * green + 0.5 * blue;
    const double distance = std::hypot(cr - key.maskCr(), cb - key.maskCb());
    if (key.smoothing() <= 0) {
        return distance <= key.threshold() ? 0 : 256;
    }
    const double t = std::clamp((distance - key.threshold()) / key.smoothing(), 0.0, 1.0);
    return t * t * (3 - 2 * t) * 256;
}

Coverage coverageOf(const ChromaKeyTerms& terms, int u, int v)
{
    const std::uint8_t us[1] = { static_cast<std::uint8_t>(u) };
    const std::uint8_t vs[1] = { static_cast<std::uint8_t>(v) };
    Coverage coverage[1] = {};
    record::keyCoverageRowScalar(terms, us, vs, coverage, 0, 1);
    return coverage[0];
}

TEST(KeyedYuvRowsTest, TheKeyOnChromaSamplesIsTheShadersKeyOnTheirRgb)
{
    const common::ChromaFilter hardKey(true, QColor(0, 255, 0), 0.2F, 0.0F);
    const common::ChromaFilter blueKey(true, QColor(0, 0, 255), 0.3F, 0.2F);
    const struct {
        const char* name;
        double red, green, blue;
        const common::ChromaFilter* key;
        double expected; // of 256, or < 0 for whatever the shader gives
    } cases[] = {
        { "pure green, fully keyed", 0, 1, 0, &greenKey, 0 },
        { "a green screen's darker green, fully keyed", 0.1, 0.8, 0.1, &greenKey, 0 },
        { "pure red, fully kept", 1, 0, 0, &greenKey, 256 },
        { "grey, fully kept", 0.5, 0.5, 0.5, &greenKey, 256 },
        { "a yellowish green on the ramp", 0.4, 0.85, 0.1, &greenKey, -1 },
        { "a pale green on the ramp", 0.3, 0.85, 0.3, &greenKey, -1 },
        { "hard edge, inside", 0.1, 0.8, 0.1, &hardKey, 0 },
        { "hard edge, outside", 1, 0, 0, &hardKey, 256 },
        { "blue key, blue keyed", 0.1, 0.1, 0.9, &blueKey, 0 },
        { "blue key, a lilac on the ramp", 0.8, 0.6, 0.9, &blueKey, -1 },
    };
    for (const auto& c : cases) {
        for (const YuvMatrix matrix : { YuvMatrix::bt709, YuvMatrix::bt601 }) {
            SCOPED_TRACE(std::string(c.name) + (matrix == YuvMatrix::bt709 ? ", BT.709" : ", BT.601"));
            const double shader = shaderCoverage(c.red, c.green, c.blue, *c.key);
            if (c.expected >= 0) {
                ASSERT_EQ(shader, c.expected) << "the case's colour is not where its name says";
            } else {
                ASSERT_GT(shader, 8);
                ASSERT_LT(shader, 248);
            }
            const auto [u, v] = chromaSamples(c.red, c.green, c.blue, matrix);
            // Within what rounding the samples to whole steps moves the colour on the ramp: half a step of each
            // moves the distance by up to 0.0032, which the ramp's steepest part (1.5 / smoothing) makes 12 / 256.
            EXPECT_NEAR(coverageOf(record::chromaKeyTerms(*c.key, matrix, false), u, v), shader, 12);
        }
    }
}

TEST(KeyedYuvRowsTest, SamplesReadInTheOtherMatrixAreKeyedDifferently)
{
    // A yellowish green at the ramp's end: its BT.709 samples read as BT.601 are a greener colour.
    const auto [u, v] = chromaSamples(0.45, 0.85, 0.1, YuvMatrix::bt709);
    const auto right = coverageOf(record::chromaKeyTerms(greenKey, YuvMatrix::bt709, false), u, v);
    const auto wrong = coverageOf(record::chromaKeyTerms(greenKey, YuvMatrix::bt601, false), u, v);
    EXPECT_GT(std::abs(right - wrong), 16);
}

TEST(KeyedYuvRowsTest, EveryVectorisedKernelGivesTheScalarKernelsValues)
{
    const common::ChromaFilter hardKey(true, QColor(30, 200, 60), 0.15F, 0.0F);
    // Every chroma pair, in rows of 256 with an odd tail beyond the kernels' steps.
    std::vector<std::uint8_t> u(259);
    std::vector<std::uint8_t> v(259);
    for (const auto* key : { &greenKey, &hardKey }) {
        for (const YuvMatrix matrix : { YuvMatrix::bt709, YuvMatrix::bt601 }) {
            const ChromaKeyTerms terms = record::chromaKeyTerms(*key, matrix, false);
            for (int second = 0; second < 256; ++second) {
                for (std::size_t index = 0; index < u.size(); ++index) {
                    u[index] = static_cast<std::uint8_t>(index);
                    v[index] = static_cast<std::uint8_t>(second);
                }
                std::vector<Coverage> expected(u.size());
                record::keyCoverageRowScalar(terms, u.data(), v.data(), expected.data(), 0, static_cast<int>(u.size()));
                for (const auto kernel : record::vectorisedKeyedRowsKernels()) {
                    std::vector<Coverage> actual(u.size());
                    const int done = record::keyCoverageRowVectorised(
                        kernel, terms, u.data(), v.data(), actual.data(), static_cast<int>(u.size()));
                    record::keyCoverageRowScalar(terms, u.data(), v.data(), actual.data(), done, static_cast<int>(u.size()));
                    ASSERT_EQ(actual, expected) << "kernel " << static_cast<int>(kernel) << " V " << second;
                }
            }
        }
    }
    // Blends of every pair of samples at assorted coverages, a coverage for one sample or for two.
    constexpr int count = 67;
    std::vector<Coverage> coverage(count);
    for (int index = 0; index < count; ++index) {
        coverage[static_cast<std::size_t>(index)] = static_cast<Coverage>((index * 37) % 257);
    }
    std::vector<std::uint8_t> below(count);
    std::vector<std::uint8_t> layer(count);
    for (int first = 0; first < 256; ++first) {
        for (int index = 0; index < count; ++index) {
            below[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(first);
            layer[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>((first * 7 + index * 13) % 256);
        }
        for (const CoverageStep step : { CoverageStep::one, CoverageStep::two }) {
            std::vector<std::uint8_t> expected(count);
            record::blendRowScalar(below.data(), layer.data(), coverage.data(), expected.data(), 0, count, step);
            for (const auto kernel : record::vectorisedKeyedRowsKernels()) {
                std::vector<std::uint8_t> actual(count);
                const int done = record::blendRowVectorised(kernel, below.data(), layer.data(), coverage.data(), actual.data(), count, step);
                record::blendRowScalar(below.data(), layer.data(), coverage.data(), actual.data(), done, count, step);
                ASSERT_EQ(actual, expected) << "kernel " << static_cast<int>(kernel) << " below " << first;
            }
        }
    }
}

TEST(KeyedYuvRowsTest, EveryVectorisedKernelGivesTheScalarKernelsChromaMeans)
{
    // Rows of every sample beside every other, an odd width with a tail beyond the kernels' steps.
    constexpr int width = 2 * 256 + 5;
    std::vector<std::uint8_t> top(width);
    std::vector<std::uint8_t> under(width);
    for (int shift = 0; shift < 256; shift += 3) {
        for (int index = 0; index < width; ++index) {
            top[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(index % 2 == 0 ? index / 2 : shift);
            under[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(255 - (index * 11 + shift) % 256);
        }
        constexpr int count = (width + 1) / 2;
        std::vector<std::uint8_t> expected(count);
        record::chromaMeanRowScalar(top.data(), under.data(), expected.data(), 0, count, width);
        for (const auto kernel : record::vectorisedKeyedRowsKernels()) {
            std::vector<std::uint8_t> actual(count);
            const int done = record::chromaMeanRowVectorised(kernel, top.data(), under.data(), actual.data(), width / 2);
            record::chromaMeanRowScalar(top.data(), under.data(), actual.data(), done, count, width);
            ASSERT_EQ(actual, expected) << "kernel " << static_cast<int>(kernel) << " shift " << shift;
        }
    }
}

TEST(KeyedYuvRowsTest, BlendingKeepsEitherSideExactlyAtTheEndsOfTheCoverage)
{
    const std::uint8_t below[2] = { 17, 240 };
    const std::uint8_t layer[2] = { 235, 3 };
    for (const Coverage shown : { Coverage(0), record::fullCoverage }) {
        const Coverage coverage[2] = { shown, shown };
        std::uint8_t out[2] = {};
        record::blendRowScalar(below, layer, coverage, out, 0, 2, CoverageStep::one);
        EXPECT_EQ(out[0], shown == 0 ? below[0] : layer[0]);
        EXPECT_EQ(out[1], shown == 0 ? below[1] : layer[1]);
    }
}

// A picture of its own planes.
struct Picture {
    QSize size;
    bool fullChroma = false;
    std::vector<std::uint8_t> y, u, v;

    Picture(QSize s, bool full)
        : size(s)
        , fullChroma(full)
        , y(static_cast<std::size_t>(s.width() * s.height()))
        , u(static_cast<std::size_t>(chromaWidth() * chromaHeight()))
        , v(u.size())
    {
    }
    [[nodiscard]] int chromaWidth() const { return fullChroma ? size.width() : (size.width() + 1) / 2; }
    [[nodiscard]] int chromaHeight() const { return fullChroma ? size.height() : (size.height() + 1) / 2; }
    [[nodiscard]] platform::media::YuvPlanes planes() const
    {
        platform::media::YuvPlanes planes;
        planes.size = size;
        planes.data = { reinterpret_cast<const std::byte*>(y.data()), reinterpret_cast<const std::byte*>(u.data()),
            reinterpret_cast<const std::byte*>(v.data()) };
        planes.bytesPerRow = { size.width(), chromaWidth(), chromaWidth() };
        planes.fullChroma = fullChroma;
        return planes;
    }
};

int at(const platform::media::YuvPlanes& planes, std::size_t plane, int x, int y)
{
    return static_cast<int>(planes.data.at(plane)[y * planes.bytesPerRow.at(plane) + x]);
}

TEST(KeyedYuvRowsTest, TheStackLaysKeyedLayersOverTheBottomByTheirChromaSamples)
{
    const auto [greenU, greenV] = chromaSamples(0, 1, 0, YuvMatrix::bt709);
    const auto [redU, redV] = chromaSamples(1, 0, 0, YuvMatrix::bt709);
    const ChromaKeyTerms key = record::chromaKeyTerms(greenKey, YuvMatrix::bt709, false);
    for (const QSize size : { QSize(64, 36), QSize(37, 5), QSize(1, 1), QSize(2, 3) }) {
        for (const bool fullChromaBottom : { false, true }) {
            SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height())
                + (fullChromaBottom ? ", 4:4:4 bottom" : ", 4:2:0 bottom"));
            Picture bottom(size, fullChromaBottom);
            for (std::size_t index = 0; index < bottom.y.size(); ++index) {
                bottom.y[index] = static_cast<std::uint8_t>(16 + index * 5 % 220);
            }
            for (std::size_t index = 0; index < bottom.u.size(); ++index) {
                bottom.u[index] = static_cast<std::uint8_t>(60 + index * 3 % 120);
                bottom.v[index] = static_cast<std::uint8_t>(200 - index * 7 % 150);
            }
            // Green and red chroma samples in a checkerboard of 2 x 2 pixels; the second layer is red on its
            // left half only.
            Picture checker(size, false);
            Picture half(size, false);
            for (std::size_t index = 0; index < checker.y.size(); ++index) {
                checker.y[index] = static_cast<std::uint8_t>(100 + index % 50);
                half.y[index] = 81;
            }
            for (int row = 0; row < checker.chromaHeight(); ++row) {
                for (int column = 0; column < checker.chromaWidth(); ++column) {
                    const auto index = static_cast<std::size_t>(row * checker.chromaWidth() + column);
                    const bool green = (row + column) % 2 == 0;
                    checker.u[index] = static_cast<std::uint8_t>(green ? greenU : redU);
                    checker.v[index] = static_cast<std::uint8_t>(green ? greenV : redV);
                    const bool left = column < checker.chromaWidth() / 2;
                    half.u[index] = static_cast<std::uint8_t>(left ? redU : greenU);
                    half.v[index] = static_cast<std::uint8_t>(left ? redV : greenV);
                }
            }
            record::YuvLayerStack stack(size);
            stack.start(bottom.planes());
            stack.layOver(checker.planes(), &key);
            stack.layOver(half.planes(), &key);
            const auto out = stack.planes();
            ASSERT_FALSE(out.fullChroma);
            // The bottom's chroma at 4:2:0: the rounded mean of the samples each covers, an odd edge's own twice.
            const auto bottomChroma = [&](std::size_t plane, int column, int row) {
                if (!fullChromaBottom) {
                    return at(bottom.planes(), plane, column, row);
                }
                const int left = column * 2;
                const int right = std::min(left + 1, size.width() - 1);
                const int top = row * 2;
                const int under = std::min(top + 1, size.height() - 1);
                const auto planes = bottom.planes();
                return (at(planes, plane, left, top) + at(planes, plane, right, top) + at(planes, plane, left, under)
                           + at(planes, plane, right, under) + 2)
                    / 4;
            };
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const int column = x / 2;
                    const int row = y / 2;
                    const bool halfShows = column < checker.chromaWidth() / 2;
                    const bool checkerShows = (row + column) % 2 != 0;
                    const int expectedLuma = halfShows ? 81
                        : checkerShows             ? at(checker.planes(), 0, x, y)
                                                   : at(bottom.planes(), 0, x, y);
                    ASSERT_EQ(at(out, 0, x, y), expectedLuma) << x << ", " << y;
                    if (x % 2 == 0 && y % 2 == 0) {
                        for (const std::size_t plane : { 1, 2 }) {
                            const int expected = halfShows ? at(half.planes(), plane, column, row)
                                : checkerShows             ? at(checker.planes(), plane, column, row)
                                                           : bottomChroma(plane, column, row);
                            ASSERT_EQ(at(out, plane, column, row), expected) << "plane " << plane << " " << x << ", " << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(KeyedYuvRowsTest, ABottomAloneIsHandedOnAsItIsIn420AndAveragedIn444)
{
    Picture bottom(QSize(4, 2), false);
    bottom.u = { 10, 20 };
    bottom.v = { 30, 40 };
    record::YuvLayerStack stack(bottom.size);
    stack.start(bottom.planes());
    EXPECT_EQ(stack.planes().data[1], bottom.planes().data[1]); // not copied

    Picture full(QSize(4, 2), true);
    full.u = { 10, 11, 20, 20, 12, 13, 20, 21 };
    full.v = { 0, 0, 255, 255, 1, 0, 255, 254 };
    stack.start(full.planes());
    const auto out = stack.planes();
    EXPECT_FALSE(out.fullChroma);
    EXPECT_EQ(at(out, 1, 0, 0), 12); // 46 / 4 = 11.5, rounded up
    EXPECT_EQ(at(out, 1, 1, 0), 20); // 81 / 4
    EXPECT_EQ(at(out, 2, 0, 0), 0); // 1 / 4
    EXPECT_EQ(at(out, 2, 1, 0), 255); // 1019 / 4
}

} // namespace
