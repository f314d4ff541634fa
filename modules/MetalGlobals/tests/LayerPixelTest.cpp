// Pixel tests of the textured-quad programs, read back from the offscreen renderer.
#include "LayerDrawing.hpp"

#include <Common/GeometryRects.hpp>
#include <MetalGlobals/GpuLayouts.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>

#include <platform/gpu/CommandQueue.hpp>
#include <platform/gpu/ComputeCommandEncoder.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <ChromaKeyCoverage.hpp>

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace metal_globals;
using common::testing::keyCoverage;
using metal_globals_test::Layer;
using platform::testing::pixelMatches;

namespace {

constexpr int size = 64;
const QColor keyGreen(0, 255, 0);
const QColor farRed(255, 0, 0);
const QColor nearKey(64, 191, 64); // between threshold and threshold + smoothing from the key
const QColor farBlue(0, 0, 255);
const common::ChromaFilter filter(true, QColor::fromRgbF(0, 1, 0, 1), 0.2f, 0.2f);
const platform::geometry::EdgeInsets crop { 0.1, 0, 0.6, 1 };

// Four bands of 16 columns: the key, a far colour, a colour on the key's soft edge, another far colour.
QImage bandedSource()
{
    QImage image(size, size, QImage::Format_ARGB32);
    const QColor bands[4] = { keyGreen, farRed, nearKey, farBlue };
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            image.setPixelColor(x, y, bands[x / 16]);
        }
    }
    return image;
}

QImage halfImage(bool topHalf)
{
    QImage image(size, size, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.fillRect(topHalf ? QRect(0, 0, size, size / 2) : QRect(0, 0, size / 2, size), Qt::white);
    return image;
}

struct Flags {
    const char* name;
    bool chroma;
    bool mask;
    bool crop;
    bool segmentation;
};

QColor expectedAt(int x, int y, const Flags& flags)
{
    const QColor bands[4] = { keyGreen, farRed, nearKey, farBlue };
    const QColor source = bands[x / 16];
    double coverage = 1;
    if (flags.chroma) {
        coverage *= keyCoverage(filter, source);
    }
    if (flags.mask && y >= size / 2) {
        coverage = 0;
    }
    if (flags.segmentation && x >= size / 2) {
        coverage = 0;
    }
    const QRectF cropRect = common::applyingNormalizedCropUnflipped(QRectF(0, 0, size, size), crop);
    if (flags.crop && !cropRect.contains(x + 0.5, y + 0.5)) {
        coverage = 0;
    }
    // Compared unpremultiplied, as the image comparison reads pixels.
    const int alpha = static_cast<int>(std::lround(255 * coverage));
    return alpha == 0 ? QColor(0, 0, 0, 0) : QColor(source.red(), source.green(), source.blue(), alpha);
}

QImage render(const std::vector<Layer>& layers)
{
    return OffscreenRenderer::renderImage(size, size, metal_globals_test::layersRenderer(layers));
}

class LayerFlagsTest : public ::testing::TestWithParam<Flags> { };

} // namespace

TEST_P(LayerFlagsTest, EachFlagAloneAndCombined)
{
    const Flags flags = GetParam();
    Layer layer { metal_globals_test::textureFromImage(bandedSource()) };
    if (flags.chroma) {
        layer.chromaFilter = filter;
    }
    if (flags.mask) {
        // White cuts away: the bottom half.
        QImage cut = halfImage(true);
        cut.invertPixels();
        layer.mask = metal_globals_test::maskTexture(cut);
    }
    if (flags.segmentation) {
        layer.segmentation = metal_globals_test::maskTexture(halfImage(false));
    }
    if (flags.crop) {
        layer.quadBuffers = MetalQuadBuffers::create(*MetalGlobals::shared().device(), crop);
    }
    const QImage image = render({ layer });
    for (int x : { 8, 24, 40, 56 }) {
        for (int y : { 3, 20, 45, 60 }) {
            EXPECT_TRUE(pixelMatches(image, x, y, expectedAt(x, y, flags), 3)) << flags.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, LayerFlagsTest,
    ::testing::Values(Flags { "plain", false, false, false, false }, Flags { "chroma", true, false, false, false },
        Flags { "mask", false, true, false, false }, Flags { "crop", false, false, true, false },
        Flags { "segmentation", false, false, false, true }, Flags { "chroma and mask", true, true, false, false },
        Flags { "chroma, mask and segmentation", true, true, false, true },
        Flags { "all four", true, true, true, true }),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

TEST(LayerPixelTest, ChromaKeyRemovesTheKeyKeepsFarColoursAndRampsBetween)
{
    EXPECT_EQ(keyCoverage(filter, keyGreen), 0);
    EXPECT_EQ(keyCoverage(filter, farRed), 1);
    EXPECT_GT(keyCoverage(filter, nearKey), 0.1);
    EXPECT_LT(keyCoverage(filter, nearKey), 0.9);
    Layer layer { metal_globals_test::textureFromImage(bandedSource()) };
    layer.chromaFilter = filter;
    const QImage image = render({ layer });
    EXPECT_EQ(qAlpha(image.pixel(8, 30)), 0);
    EXPECT_EQ(qAlpha(image.pixel(24, 30)), 255);
    const int ramp = qAlpha(image.pixel(40, 30));
    EXPECT_GT(ramp, 20);
    EXPECT_LT(ramp, 235);

    layer.chromaFilter = filter.settingEnabled(false);
    EXPECT_EQ(qAlpha(render({ layer }).pixel(8, 30)), 255);
}

TEST(LayerPixelTest, RenderedCropMatchesTheCropBox)
{
    Layer layer { metal_globals_test::textureFromImage(bandedSource()) };
    layer.quadBuffers = MetalQuadBuffers::create(*MetalGlobals::shared().device(), crop);
    const QImage image = render({ layer });
    const QRectF box = common::applyingNormalizedCropUnflipped(QRectF(0, 0, size, size), crop);
    ASSERT_EQ(box, QRectF(0, 6.4, 64, 32));
    for (int y = 0; y < size; ++y) {
        const int alpha = qAlpha(image.pixel(24, y));
        if (y + 1 <= box.top() || y >= box.bottom()) {
            EXPECT_EQ(alpha, 0) << "row " << y;
        } else if (y >= box.top() && y + 1 <= box.bottom()) {
            EXPECT_EQ(alpha, 255) << "row " << y;
        }
    }
}

TEST(LayerPixelTest, QuadFollowsItsAffineTransform)
{
    QImage quadrants(size, size, QImage::Format_ARGB32);
    QPainter painter(&quadrants);
    painter.fillRect(0, 0, 32, 32, Qt::red);
    painter.fillRect(32, 0, 32, 32, Qt::green);
    painter.fillRect(0, 32, 32, 32, Qt::blue);
    painter.fillRect(32, 32, 32, 32, Qt::white);
    painter.end();
    // Half size, moved into the upper right quarter of clip space (y up).
    Layer layer { metal_globals_test::textureFromImage(quadrants) };
    layer.transform = QTransform(0.5, 0, 0, 0.5, 0.5, 0.5);
    const QImage image = render({ layer });
    EXPECT_TRUE(pixelMatches(image, 38, 6, QColor(255, 0, 0), 2));
    EXPECT_TRUE(pixelMatches(image, 58, 6, QColor(0, 255, 0), 2));
    EXPECT_TRUE(pixelMatches(image, 38, 26, QColor(0, 0, 255), 2));
    EXPECT_TRUE(pixelMatches(image, 58, 26, QColor(255, 255, 255), 2));
    EXPECT_TRUE(pixelMatches(image, 16, 16, QColor(0, 0, 0, 0), 0));
    EXPECT_TRUE(pixelMatches(image, 40, 40, QColor(0, 0, 0, 0), 0));
}

TEST(LayerPixelTest, BlendingIsPremultiplied)
{
    QImage blue(2, 2, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    QImage translucentRed(2, 2, QImage::Format_ARGB32);
    translucentRed.fill(QColor(255, 0, 0, 128));
    QImage red(2, 2, QImage::Format_ARGB32);
    red.fill(Qt::red);
    Layer halfOpaque { metal_globals_test::textureFromImage(red) };
    halfOpaque.opacity = 0.5f;
    const Layer background { metal_globals_test::textureFromImage(blue) };

    EXPECT_TRUE(pixelMatches(render({ background, halfOpaque }), 32, 32, QColor(128, 0, 127, 255), 2));
    EXPECT_TRUE(pixelMatches(render({ background, Layer { metal_globals_test::textureFromImage(translucentRed) } }), 32,
        32, QColor(128, 0, 127, 255), 2));
    EXPECT_TRUE(pixelMatches(render({ halfOpaque }), 32, 32, QColor(255, 0, 0, 128), 2));
}

namespace {

// The share of pixel (x, y) of a size × size target covered by the whole-image quad under `transform`, from
// 16 × 16 samples.
double exactCoverage(const QTransform& transform, int x, int y)
{
    const QTransform toQuad = transform.inverted();
    constexpr int samples = 16;
    int inside = 0;
    for (int i = 0; i < samples; ++i) {
        for (int j = 0; j < samples; ++j) {
            const double column = x + (i + 0.5) / samples;
            const double row = y + (j + 0.5) / samples;
            const QPointF quad = toQuad.map(QPointF(column / size * 2 - 1, 1 - row / size * 2));
            inside += (std::abs(quad.x()) <= 1 && std::abs(quad.y()) <= 1) ? 1 : 0;
        }
    }
    return static_cast<double>(inside) / (samples * samples);
}

} // namespace

// Single-sample targets smooth a quad's edges analytically: no staircase along rotated and scaled edges. Every
// pixel's coverage stays within 0.2 of what 4x multisampling gives, and within 0.1 of the exact area (which
// multisampling itself misses by up to a quarter on steep edges).
TEST(LayerPixelTest, SingleSampleEdgesFollowTheMultisampledCoverage)
{
    QImage white(4, 4, QImage::Format_ARGB32);
    white.fill(Qt::white);
    struct Case {
        const char* name;
        QTransform transform;
        bool multisampledReference;
    };
    const Case cases[] = {
        { "rotated by 30 degrees", QTransform().rotate(30).scale(0.6, 0.6), true },
        { "rotated by 7 degrees", QTransform().rotate(7).scale(0.5, 0.7), true },
        { "rotated by 45 degrees, moved", QTransform().translate(0.1, -0.05).rotate(45).scale(0.55, 0.4), true },
        { "rotated by 60 degrees, moved", QTransform().translate(-0.2, 0.1).rotate(60).scale(0.45, 0.35), false },
    };
    for (const Case& c : cases) {
        Layer layer { metal_globals_test::textureFromImage(white) };
        layer.transform = c.transform;
        const QImage singleSampled = metal_globals_test::renderLayers({ layer }, size, 1);
        const QImage reference = metal_globals_test::renderLayers({ layer }, size, 4);
        int edgePixels = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double actual = qAlpha(singleSampled.pixel(x, y)) / 255.0;
                const double exact = exactCoverage(c.transform, x, y);
                EXPECT_NEAR(actual, exact, 0.1) << c.name << " at " << x << ", " << y;
                if (c.multisampledReference) {
                    EXPECT_NEAR(actual, qAlpha(reference.pixel(x, y)) / 255.0, 0.2)
                        << c.name << " at " << x << ", " << y;
                }
                edgePixels += (exact > 0 && exact < 1) ? 1 : 0;
            }
        }
        EXPECT_GT(edgePixels, 20) << c.name;
    }
}

// A first layer that covers the whole target with opaque pixels stands in for the pass's clear; any other first
// layer is drawn over the clear, so stale pixels of the target never show.
TEST(LayerPixelTest, AnOpaqueCoveringBottomLayerStandsInForTheClear)
{
    using namespace platform::gpu;
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage translucentRed(4, 4, QImage::Format_ARGB32);
    translucentRed.fill(QColor(255, 0, 0, 128));
    struct Case {
        const char* name;
        const QImage& picture;
        bool opaque;
        QTransform transform;
        float opacity;
        QColor centre;
        QColor corner;
    };
    const QColor cleared(0, 0, 0, 0);
    const Case cases[] = {
        { "opaque, covering", red, true, QTransform().scale(1.2, 1.1), 1, QColor(255, 0, 0), QColor(255, 0, 0) },
        { "opaque, half the size", red, true, QTransform().scale(0.5, 0.5), 1, QColor(255, 0, 0), cleared },
        { "opaque, covering, faded", red, true, QTransform(), 0.5f, QColor(255, 0, 0, 128), QColor(255, 0, 0, 128) },
        { "translucent, covering", translucentRed, false, QTransform(), 1, QColor(255, 0, 0, 128),
            QColor(255, 0, 0, 128) },
    };
    for (const Case& c : cases) {
        // A target holding stale green pixels, drawn into by a pass that clears it.
        TextureDescriptor descriptor;
        descriptor.pixelFormat = PixelFormat::rgba8Unorm;
        descriptor.width = size;
        descriptor.height = size;
        descriptor.usage = TextureUsage::renderTarget | TextureUsage::shaderRead;
        const auto target = MetalGlobals::shared().device()->makeTexture(descriptor);
        const std::vector<std::uint32_t> green(size * size, 0xff00ff00u);
        target->replaceRegion(green.data(), size * 4);
        RenderPassDescriptor pass;
        pass.colorAttachment.texture = target;
        pass.colorAttachment.loadAction = LoadAction::clear;
        Layer layer { metal_globals_test::textureFromImage(c.picture) };
        layer.opaque = c.opaque;
        layer.transform = c.transform;
        layer.opacity = c.opacity;
        const auto commandBuffer = MetalGlobals::shared().commandQueue()->makeCommandBuffer();
        std::vector<std::shared_ptr<RecyclableBuffer>> used;
        {
            auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
            metal_globals_test::drawLayer(*encoder, layer, used);
        }
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
        const QImage image = target->toImage();
        EXPECT_TRUE(pixelMatches(image, size / 2, size / 2, c.centre, 2)) << c.name;
        EXPECT_TRUE(pixelMatches(image, 0, 0, c.corner, 2)) << c.name;
        EXPECT_TRUE(pixelMatches(image, size - 1, size - 1, c.corner, 2)) << c.name;
    }
}

TEST(LayerPixelTest, MaskKernelsCombineAndApplyMasks)
{
    using namespace platform::gpu;
    MetalGlobals& globals = MetalGlobals::shared();
    // A 20 x 20 image: red on the left half, blue on the right.
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, 10, 20, Qt::red);
    QImage currentMask(20, 20, QImage::Format_Grayscale8);
    currentMask.fill(0);
    QPainter(&currentMask).fillRect(0, 0, 20, 5, Qt::white); // top rows already selected
    QImage addedMask(20, 20, QImage::Format_Grayscale8);
    addedMask.fill(255);

    const auto source = metal_globals_test::textureFromImage(image);
    const auto current = metal_globals_test::maskTexture(currentMask);
    const auto added = metal_globals_test::maskTexture(addedMask);
    const auto result = metal_globals_test::maskTexture(QImage(20, 20, QImage::Format_Grayscale8));
    const CombineMasksUniforms uniforms(QColor(Qt::red), 0.1f);
    const auto uniformBuffer = globals.device()->makeBuffer(&uniforms, sizeof uniforms);

    const auto combine = [&](const std::shared_ptr<ComputePipelineState>& kernel) {
        const auto commandBuffer = globals.commandQueue()->makeCommandBuffer();
        auto encoder = commandBuffer->makeComputeCommandEncoder();
        encoder->setComputePipelineState(*kernel);
        encoder->setTexture(*source, 0);
        encoder->setTexture(*current, 1);
        encoder->setTexture(*added, 2);
        encoder->setTexture(*result, 3);
        encoder->setBuffer(*uniformBuffer, 0, 0);
        encoder->dispatchThreadgroups({ (20 + 15) / 16, (20 + 15) / 16, 1 }, { 16, 16, 1 });
        encoder->endEncoding();
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
        return result->toImage();
    };
    const QImage combined = combine(globals.combineMasksPipelineState());
    EXPECT_EQ(qGray(combined.pixel(3, 12)), 255); // red: matches the seed
    EXPECT_EQ(qGray(combined.pixel(15, 12)), 0); // blue: no match, not selected before
    EXPECT_EQ(qGray(combined.pixel(15, 2)), 255); // selected before
    EXPECT_EQ(qGray(combined.pixel(19, 19)), 0);
    const auto safeKernel = globals.device()->makeComputePipelineState(
        *MetalGlobals::defaultLibrary().function("safeCombineMasksKernel"));
    EXPECT_TRUE(platform::testing::imagesMatch(combine(safeKernel), combined, 0));

    // Apply: a copy of the picture masked in place, first by the combined mask (its white cuts away), then by a
    // mask cutting half away, which scales every channel of the premultiplied picture, alpha included.
    const auto picture = metal_globals_test::textureFromImage(image);
    const auto apply = [&](const std::shared_ptr<Texture>& mask) {
        const auto commandBuffer = globals.commandQueue()->makeCommandBuffer();
        auto encoder = commandBuffer->makeComputeCommandEncoder();
        encoder->setComputePipelineState(*globals.applyMaskPipelineState());
        encoder->setTexture(*picture, 0);
        encoder->setTexture(*mask, 1);
        encoder->setTexture(*picture, 2);
        encoder->dispatchThreadgroups({ (20 + 15) / 16, (20 + 15) / 16, 1 }, { 16, 16, 1 });
        encoder->endEncoding();
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
        return picture->toImage();
    };
    const auto premultipliedRgba = [](const QImage& rgba, int x, int y) {
        const uchar* bytes = rgba.constScanLine(y) + 4 * x;
        return std::array<int, 4> { bytes[0], bytes[1], bytes[2], bytes[3] };
    };
    const QImage masked = apply(result);
    EXPECT_EQ(premultipliedRgba(masked, 3, 12), (std::array<int, 4> { 0, 0, 0, 0 })); // red, selected: cut
    EXPECT_EQ(premultipliedRgba(masked, 15, 2), (std::array<int, 4> { 0, 0, 0, 0 })); // selected before: cut
    EXPECT_EQ(premultipliedRgba(masked, 15, 12), (std::array<int, 4> { 0, 0, 255, 255 })); // not selected: kept

    QImage halfCoverage(20, 20, QImage::Format_Grayscale8);
    halfCoverage.fill(128);
    const QImage halved = apply(metal_globals_test::maskTexture(halfCoverage));
    const std::array<int, 4> halfBlue = premultipliedRgba(halved, 15, 12);
    for (const int channel : { 2, 3 }) {
        EXPECT_NEAR(halfBlue[channel], 127, 1) << "channel " << channel;
    }
    EXPECT_EQ(halfBlue[0], 0);
    EXPECT_EQ(halfBlue[1], 0);
    EXPECT_EQ(premultipliedRgba(halved, 3, 12), (std::array<int, 4> { 0, 0, 0, 0 }));
}
