#include <Worker/TextMesh.hpp>

#include <FontAtlas/FontAtlasBuilder.hpp>

#include <MetalGlobals/MetalGlobals.hpp>

#include <platform/gpu/Buffer.hpp>
#include <platform/gpu/Device.hpp>
#include <platform/text/Fonts.hpp>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace worker;

QFont dejaVu(double size)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(size);
    return font;
}

std::uint16_t glyphOf(QChar character)
{
    return static_cast<std::uint16_t>(
        platform::text::rawFont(dejaVu(20)).glyphIndexesForString(QString(character)).value(0));
}

template <typename T> std::vector<T> valuesOf(const platform::gpu::Buffer& buffer)
{
    std::vector<T> values(buffer.length() / sizeof(T));
    std::memcpy(values.data(), buffer.contents(), values.size() * sizeof(T));
    return values;
}

// A distinct atlas entry per glyph, so that every vertex shows which entry it took.
model::FontAtlas atlasFor(std::initializer_list<std::uint16_t> glyphs)
{
    model::FontAtlas atlas;
    double at = 0;
    for (const auto glyph : glyphs) {
        atlas.glyphDescriptorMap[glyph] = { QPointF(at, at + 0.01), QPointF(at + 0.05, at + 0.06) };
        at += 0.1;
    }
    return atlas;
}

TEST(TextMeshTest, ThreeLettersMakeThreeQuads)
{
    const auto atlas = atlasFor({ glyphOf('a'), glyphOf('b'), glyphOf('c') });
    const auto mesh = TextMesh::make(QStringLiteral("abc"), dejaVu(20), atlas, model::TextAlignment::left,
        QRectF(10, 20, 300, 100));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertexBuffer->length(), 288U);
    EXPECT_EQ(mesh->indexBuffer->length(), 36U);
    EXPECT_EQ(mesh->indexType, platform::gpu::IndexType::uint16);
    EXPECT_EQ(valuesOf<std::uint16_t>(*mesh->indexBuffer),
        (std::vector<std::uint16_t> { 0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8 }));
    EXPECT_EQ(mesh->indexCount(), 18);

    const auto vertices = valuesOf<float>(*mesh->vertexBuffer);
    const auto& b = atlas.glyphDescriptorMap.at(glyphOf('b'));
    const std::size_t quad = 24; // floats per quad
    for (std::size_t v = 0; v < 12; ++v) {
        EXPECT_EQ(vertices[v * 6 + 2], 0.0F);
        EXPECT_EQ(vertices[v * 6 + 3], 1.0F);
    }
    // Vertex 1 of b is its top-left corner with the entry's top-left coordinate; vertex 3 bottom-right.
    EXPECT_FLOAT_EQ(vertices[quad + 6 + 4], static_cast<float>(b.topLeftTexCoord.x()));
    EXPECT_FLOAT_EQ(vertices[quad + 6 + 5], static_cast<float>(b.topLeftTexCoord.y()));
    EXPECT_FLOAT_EQ(vertices[quad + 18 + 4], static_cast<float>(b.bottomRightTexCoord.x()));
    EXPECT_FLOAT_EQ(vertices[quad + 18 + 5], static_cast<float>(b.bottomRightTexCoord.y()));
    // Vertex 0 is bottom-left: larger y than vertex 1 (y grows downwards), same x.
    EXPECT_EQ(vertices[quad + 0], vertices[quad + 6]);
    EXPECT_GT(vertices[quad + 1], vertices[quad + 7]);
    // Glyph boxes lie inside the layout rectangle.
    EXPECT_GE(vertices[0], 10.0F);
    EXPECT_GT(vertices[7], 20.0F);
}

TEST(TextMeshTest, HigherInkGetsSmallerY)
{
    const auto glyphs = TextMesh::layoutGlyphs(QStringLiteral("'."), dejaVu(30), model::TextAlignment::left,
        QRectF(0, 0, 300, 100));
    ASSERT_EQ(glyphs.size(), 2U);
    EXPECT_LT(glyphs[0].rect.bottom(), glyphs[1].rect.top());
}

TEST(TextMeshTest, AGlyphMissingFromTheAtlasIsSkipped)
{
    const auto atlas = atlasFor({ glyphOf('a'), glyphOf('c') });
    const auto mesh = TextMesh::make(QStringLiteral("abc"), dejaVu(20), atlas, model::TextAlignment::left,
        QRectF(0, 0, 300, 100));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(valuesOf<std::uint16_t>(*mesh->indexBuffer),
        (std::vector<std::uint16_t> { 0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 0, 0, 0, 0, 0, 0 }));
    const auto vertices = valuesOf<float>(*mesh->vertexBuffer);
    for (std::size_t i = 48; i < 72; ++i) {
        EXPECT_EQ(vertices[i], 0.0F) << i;
    }
    // c's quad comes second and carries c's entry.
    EXPECT_FLOAT_EQ(vertices[24 + 6 + 4], static_cast<float>(atlas.glyphDescriptorMap.at(glyphOf('c')).topLeftTexCoord.x()));
}

TEST(TextMeshTest, AlignmentMovesQuadsButNotTheirTextureCoordinates)
{
    const auto atlas = atlasFor({ glyphOf('H'), glyphOf('i') });
    const QRectF rect(0, 0, 400, 100);
    std::vector<std::vector<float>> meshes;
    for (const auto alignment : { model::TextAlignment::left, model::TextAlignment::center, model::TextAlignment::right }) {
        const auto mesh = TextMesh::make(QStringLiteral("Hi"), dejaVu(20), atlas, alignment, rect);
        ASSERT_TRUE(mesh);
        meshes.push_back(valuesOf<float>(*mesh->vertexBuffer));
    }
    const float width = meshes[0][12] - meshes[0][0] + 30; // anything well inside the rectangle
    ASSERT_LT(width, 200.0F);
    const float centreShift = meshes[1][0] - meshes[0][0];
    const float rightShift = meshes[2][0] - meshes[0][0];
    EXPECT_GT(centreShift, 100.0F);
    EXPECT_NEAR(rightShift, 2 * centreShift, 1.0F);
    for (std::size_t i = 0; i < meshes[0].size(); ++i) {
        const bool texture = i % 6 >= 4;
        const bool yOrZw = i % 6 != 0;
        if (texture || yOrZw) {
            EXPECT_EQ(meshes[0][i], meshes[2][i]) << i;
        } else {
            EXPECT_NEAR(meshes[2][i] - meshes[0][i], rightShift, 0.01F) << i;
        }
    }
}

TEST(TextMeshTest, NothingLaidOutGivesNoMesh)
{
    const auto atlas = atlasFor({ glyphOf('a') });
    EXPECT_FALSE(TextMesh::make(QString(), dejaVu(20), atlas, model::TextAlignment::left, QRectF(0, 0, 100, 100)));
    EXPECT_FALSE(TextMesh::make(QStringLiteral("a"), dejaVu(20), atlas, model::TextAlignment::left, QRectF(0, 0, 100, 2)));
}

TEST(TextMeshTest, BuffersOfTheWrongLengthAreRefusedUntouched)
{
    const auto& device = metal_globals::MetalGlobals::shared().device();
    const auto atlas = atlasFor({ 1 });
    const std::vector<GlyphPlacement> glyphs { { 1, QRectF(0, 0, 1, 1) }, { 1, QRectF(2, 0, 1, 1) } };
    struct Case {
        std::size_t vertexBytes;
        std::size_t indexBytes;
        bool fits;
    };
    for (const Case& c : { Case { 192, 24, true }, Case { 193, 24, false }, Case { 192, 23, false },
             Case { 192, 48, false }, Case { 0, 0, false } }) {
        const std::vector<std::byte> marks(c.vertexBytes, std::byte { 7 });
        const auto vertices = device->makeBuffer(marks.data(), c.vertexBytes);
        const auto indices = device->makeBuffer(c.indexBytes);
        if (c.vertexBytes == 0) {
            EXPECT_THROW(TextMesh::fill(*device->makeBuffer(1), *device->makeBuffer(1), glyphs, atlas), TextMeshException);
            continue;
        }
        if (c.fits) {
            EXPECT_NO_THROW(TextMesh::fill(*vertices, *indices, glyphs, atlas));
        } else {
            try {
                TextMesh::fill(*vertices, *indices, glyphs, atlas);
                ADD_FAILURE() << c.vertexBytes << " / " << c.indexBytes;
            } catch (const TextMeshException& error) {
                EXPECT_EQ(error.code(), TextMeshError::incorrectBufferLength);
            }
            EXPECT_EQ(vertices->contents()[0], std::byte { 7 });
        }
    }
}

TEST(TextMeshTest, MoreThanSixteenThousandGlyphsTakeWideIndices)
{
    struct Case {
        std::size_t glyphs;
        platform::gpu::IndexType type;
    };
    for (const Case& c : { Case { 16384, platform::gpu::IndexType::uint16 }, Case { 16385, platform::gpu::IndexType::uint32 } }) {
        EXPECT_EQ(TextMesh::indexTypeFor(c.glyphs), c.type) << c.glyphs;
    }
    const auto& device = metal_globals::MetalGlobals::shared().device();
    const std::vector<GlyphPlacement> glyphs(16385, GlyphPlacement { 1, QRectF(0, 0, 1, 1) });
    const auto vertices = device->makeBuffer(96 * glyphs.size());
    const auto indices = device->makeBuffer(24 * glyphs.size());
    TextMesh::fill(*vertices, *indices, glyphs, atlasFor({ 1 }));
    const auto values = valuesOf<std::uint32_t>(*indices);
    // The last quad starts at vertex 65,536, past what 16 bits can name.
    EXPECT_EQ(std::vector<std::uint32_t>(values.end() - 6, values.end()),
        (std::vector<std::uint32_t> { 65536, 65537, 65538, 65538, 65539, 65536 }));
    EXPECT_THROW(TextMesh::fill(*vertices, *device->makeBuffer(12 * glyphs.size()), glyphs, atlasFor({ 1 })),
        TextMeshException);
}

} // namespace
