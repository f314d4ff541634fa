#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/MetalQuadBuffers.hpp>
#include <MetalGlobals/MetalRenderer.hpp>
#include <MetalGlobals/RendererOptions.hpp>
#include <MetalGlobals/TexturedQuadDraw.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace metal_globals;

namespace {

std::vector<float> floatsOf(const platform::gpu::Buffer& buffer)
{
    std::vector<float> values(buffer.length() / sizeof(float));
    std::memcpy(values.data(), buffer.contents(), buffer.length());
    return values;
}

} // namespace

TEST(MetalQuadBuffersTest, UncroppedQuadCoversClipSpaceWithBottomPairedToTextureBottom)
{
    const auto quad = MetalQuadBuffers::create(*MetalGlobals::shared().device(), { 0, 0, 1, 1 });
    ASSERT_TRUE(quad);
    EXPECT_EQ(quad->vertexBuffer()->length(), 96u);
    EXPECT_EQ(quad->textureCoordBuffer()->length(), 48u);
    EXPECT_EQ(floatsOf(*quad->vertexBuffer()),
        (std::vector<float> { 1, -1, 0, 1, -1, -1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, -1, -1, 0, 1, -1, 1, 0, 1 }));
    EXPECT_EQ(floatsOf(*quad->textureCoordBuffer()), (std::vector<float> { 1, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 0 }));
}

TEST(MetalQuadBuffersTest, CroppedQuadKeepsTheCropWhereItIsInTheImage)
{
    // Top 0.25, left 0, bottom 1, right 0.5: the lower three quarters of the left half.
    const auto quad = MetalQuadBuffers::create(*MetalGlobals::shared().device(), { 0.25, 0, 1, 0.5 });
    const auto positions = floatsOf(*quad->vertexBuffer());
    const auto coords = floatsOf(*quad->textureCoordBuffer());
    for (int vertex = 0; vertex < 6; ++vertex) {
        const float x = positions[vertex * 4];
        const float y = positions[vertex * 4 + 1];
        const float u = coords[vertex * 2];
        const float v = coords[vertex * 2 + 1];
        EXPECT_TRUE(x == -1 || x == 0);
        EXPECT_TRUE(y == -1 || y == 0.5f);
        EXPECT_TRUE(u == 0 || u == 0.5f);
        EXPECT_TRUE(v == 0.25f || v == 1);
        // Each corner shows the image point at its own place: x = 2u - 1, y = 1 - 2v.
        EXPECT_FLOAT_EQ(x, 2 * u - 1);
        EXPECT_FLOAT_EQ(y, 1 - 2 * v);
    }
}

TEST(TexturedQuadDrawTest, TexelsFallOnPixelsOnlyUnscaledUnrotatedAndMovedByWholePixels)
{
    // An 8 × 6 target; one pixel is 0.25 × 1/3 in clip space.
    struct Case {
        const char* name;
        QTransform transform;
        QSize texture;
        bool aligned;
    };
    const QTransform quarterAtTopLeft = QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(-0.5, 0.5);
    const Case cases[] = {
        { "same size", QTransform(), { 8, 6 }, true },
        { "larger picture", QTransform(), { 16, 12 }, false },
        { "smaller picture", QTransform(), { 4, 3 }, false },
        { "one side scaled", QTransform(), { 8, 12 }, false },
        { "mirrored", QTransform::fromScale(-1, 1), { 8, 6 }, true },
        { "upside down", QTransform::fromScale(1, -1), { 8, 6 }, true },
        { "moved by whole pixels", QTransform::fromTranslate(0.5, -1.0 / 3), { 8, 6 }, true },
        { "moved by half a pixel", QTransform::fromTranslate(0.125, 0), { 8, 6 }, false },
        { "a quarter at its own size", quarterAtTopLeft, { 4, 3 }, true },
        { "a quarter shrunk", quarterAtTopLeft, { 8, 6 }, false },
        { "turned a quarter", QTransform().rotate(90), { 6, 6 }, false },
        { "in perspective", QTransform(1, 0, 0.1, 0, 1, 0, 0, 0, 1), { 8, 6 }, false },
        { "no picture", QTransform(), { 0, 0 }, false },
    };
    for (const Case& item : cases) {
        EXPECT_EQ(TexturedQuadDraw::mapsTexelsOntoPixels(item.transform, item.texture, 8, 6), item.aligned)
            << item.name;
    }
}

TEST(RendererOptionsTest, BitsCombineAndTexturesFollowTheRules)
{
    const RendererOptions both { RendererOptions::noChroma, RendererOptions::noMask };
    EXPECT_EQ(both.rawValue(), 10);
    EXPECT_TRUE(both.contains(RendererOptions::noMask));
    EXPECT_FALSE(both.contains(RendererOptions::noCrop));
    EXPECT_TRUE(RendererOptions::noMask.isSubset(both));
    EXPECT_TRUE(both.isSuperset(RendererOptions::noChroma));
    EXPECT_TRUE(both.isDisjoint(RendererOptions::noCrop));
    EXPECT_TRUE(RendererOptions().isEmpty());
    EXPECT_EQ(both.unionWith(RendererOptions::noCrop).rawValue(), 14);
    EXPECT_EQ(both.intersection(RendererOptions::noMask).rawValue(), 8);
    EXPECT_EQ(both.symmetricDifference(RendererOptions { 10 | 1 }).rawValue(), 1);
    EXPECT_EQ(both.subtracting(RendererOptions::noChroma), RendererOptions::noMask);

    const auto texture
        = platform::gpu::Texture::fromImage(MetalGlobals::shared().device(), QImage(1, 1, QImage::Format_ARGB32));
    RendererOptions withCamera = RendererOptions::noChroma;
    withCamera.cameraTexture = texture;
    RendererOptions other = RendererOptions::noChroma;
    EXPECT_EQ(withCamera, other);

    EXPECT_FALSE(withCamera.insert(RendererOptions::noChroma));
    EXPECT_EQ(withCamera.cameraTexture, texture);
    EXPECT_TRUE(withCamera.insert(RendererOptions::noCrop));
    EXPECT_EQ(withCamera.cameraTexture, nullptr);
    EXPECT_EQ(withCamera.rawValue(), 6);

    withCamera.cameraTexture = texture;
    EXPECT_FALSE(withCamera.remove(RendererOptions::noMask));
    EXPECT_EQ(withCamera.cameraTexture, texture);
    EXPECT_TRUE(withCamera.remove(RendererOptions::noCrop));
    EXPECT_EQ(withCamera.cameraTexture, nullptr);

    withCamera.cameraTexture = texture;
    EXPECT_TRUE(withCamera.update(RendererOptions::noChroma));
    EXPECT_EQ(withCamera.cameraTexture, nullptr);
}

TEST(MetalRendererTest, EmptyRendererIsSharedAndHoldsNothing)
{
    const auto& empty = MetalRenderer::empty();
    EXPECT_EQ(empty, MetalRenderer::empty());
    EXPECT_TRUE(empty->renderBlock());
    EXPECT_FALSE(empty->computeBlock());
    EXPECT_FALSE(empty->retainedData());
    EXPECT_FALSE(empty->recyclableBuffers());
}
