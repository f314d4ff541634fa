#include <MetalGlobals/GpuLayouts.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace metal_globals;

namespace {

template <typename Record> std::vector<std::uint8_t> bytesOf(const Record& record)
{
    std::vector<std::uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

std::vector<std::uint8_t> floatBytes(std::initializer_list<float> values)
{
    std::vector<std::uint8_t> bytes;
    for (float value : values) {
        std::uint8_t raw[4];
        std::memcpy(raw, &value, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
    }
    return bytes;
}

std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::uint8_t> twelveZeros(12, 0);

} // namespace

TEST(GpuLayoutsTest, AffineTransformBecomesColumnMajorMatrix)
{
    const QTransform rotation(0, 1, -1, 0, 5, 7);
    EXPECT_EQ(matrixFromAffineTransform(rotation), (Float4x4 { 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 7, 0, 1 }));
    EXPECT_EQ(matrixFromAffineTransform(QTransform()), (Float4x4 { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }));
}

TEST(GpuLayoutsTest, RecordsHaveTheirGoldenBytes)
{
    const QTransform scale(2, 0, 0, 3, 0.5, -1);
    const auto matrix = floatBytes({ 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0.5f, -1, 0, 1 });
    struct Case {
        const char* name;
        std::vector<std::uint8_t> actual;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        { "Uniforms", bytesOf(Uniforms(scale, 0.25f)), matrix + floatBytes({ 0.25f }) + twelveZeros },
        { "TextureVertexUniforms", bytesOf(TextureVertexUniforms(scale)), matrix },
        { "TextureFragmentUniforms", bytesOf(TextureFragmentUniforms(0.5f)), floatBytes({ 0.5f }) + twelveZeros },
        { "TextureFragmentUniformsC", bytesOf(TextureFragmentUniformsC(1, -0.25f, 0.125f, 0.4f, 0.1f)),
            floatBytes({ 1, -0.25f, 0.125f, 0.4f, 0.1f }) + twelveZeros },
        { "MTUniforms", bytesOf(MTUniforms(matrixFromAffineTransform(scale), { 1, 0.5f, 0, 1 }, 0.75f)),
            matrix + floatBytes({ 1, 0.5f, 0, 1, 0.75f }) + twelveZeros },
        { "CombineMasksUniforms", bytesOf(CombineMasksUniforms(QColor::fromRgbF(1, 0, 0.5, 1), 0.3f)),
            floatBytes({ 1, 0, static_cast<float>(QColor::fromRgbF(1, 0, 0.5, 1).blueF()), 1, 0.3f }) + twelveZeros },
        { "MTVertex", bytesOf(MTVertex { { 1, 2, 0, 1 }, { 0.5f, 0.25f } }), floatBytes({ 1, 2, 0, 1, 0.5f, 0.25f }) },
        { "Vertex", bytesOf(Vertex { 1, -1, Vertex::packColor(0x11, 0x22, 0x33, 0x44) }),
            floatBytes({ 1, -1 }) + std::vector<std::uint8_t> { 0x11, 0x22, 0x33, 0x44 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
}

TEST(GpuLayoutsTest, ChromaUniformsComeFromAnEnabledFilterOnly)
{
    const common::ChromaFilter green(true, QColor::fromRgbF(0, 1, 0, 1), 0.4f, 0.1f);
    const TextureFragmentUniformsC enabled(0.8f, green);
    EXPECT_EQ(bytesOf(enabled), bytesOf(TextureFragmentUniformsC(0.8f, green.maskCr(), green.maskCb(), 0.4f, 0.1f)));

    const std::vector<std::uint8_t> opacityAndZeros = floatBytes({ 0.8f, 0, 0, 0, 0 }) + twelveZeros;
    EXPECT_EQ(bytesOf(TextureFragmentUniformsC(0.8f, green.settingEnabled(false))), opacityAndZeros);
    EXPECT_EQ(bytesOf(TextureFragmentUniformsC(0.8f, std::nullopt)), opacityAndZeros);
}

TEST(GpuLayoutsTest, SeedColourWithoutComponentsIsZero)
{
    EXPECT_EQ(CombineMasksUniforms(QColor(), 0.5f)._seedColor, (Float4 { 0, 0, 0, 0 }));
    EXPECT_EQ(Vertex::packColor(QColor(255, 0, 0, 128)), 0x800000ffu);
}
