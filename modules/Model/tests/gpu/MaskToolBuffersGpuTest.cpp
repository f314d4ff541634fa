#include <Model/MaskLoadable.hpp>
#include <Model/MaskToolBuffers.hpp>

#include <Model/PixelBufferRenderable.hpp>
#include <platform/gpu/PixelBuffer.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/Application.hpp>
#include <platform/gpu/CommandBuffer.hpp>
#include <platform/gpu/RenderCommandEncoder.hpp>
#include <platform/gpu/RenderPass.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/gpu/TextureCache.hpp>
#include <platform/testing/BeforeGuiApplication.hpp>

#include <MetalGlobals/MetalGlobals.hpp>

#include "../ComposedElementTestSupport.hpp"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace model {
namespace {

const platform::testing::BeforeGuiApplication prepareGpu(&platform::gpu::prepareApplication);

std::uint8_t& maskPixel(MaskToolMaskBuffer& buffer, int x, int y)
{
    return reinterpret_cast<std::uint8_t*>(buffer.pixelBuffer()->baseAddress())[y * buffer.bytesPerRow() + x];
}

const std::uint8_t* imagePixel(MaskToolImageBuffer& buffer, int x, int y)
{
    return reinterpret_cast<const std::uint8_t*>(buffer.pixelBuffer()->baseAddress()) + y * buffer.bytesPerRow()
        + 4 * x;
}

// Left half red, right half blue, opaque.
void paintHalves(MaskToolImageBuffer& image)
{
    const auto& pixels = *image.pixelBuffer();
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            auto* bgra = const_cast<std::uint8_t*>(imagePixel(image, x, y));
            const bool left = x < pixels.width() / 2;
            const std::uint8_t colour[] = { std::uint8_t(left ? 0 : 255), 0, std::uint8_t(left ? 255 : 0), 255 };
            std::memcpy(bgra, colour, 4);
        }
    }
}

ComposedElement plainLayer()
{
    return testing::LayerFields {}.make();
}

TEST(MaskToolBuffersGpu, TextureShowsTheCurrentPixels)
{
    MaskToolMaskBuffer mask("m", QSizeF(37, 21), false);
    mask.clear();
    maskPixel(mask, 36, 20) = 200;
    maskPixel(mask, 0, 0) = 17;
    const auto texture = mask.texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 37);
    const QImage shown = texture->toImage();
    EXPECT_EQ(qGray(shown.pixel(36, 20)), 200);
    EXPECT_EQ(qGray(shown.pixel(0, 0)), 17);
    EXPECT_EQ(qGray(shown.pixel(5, 5)), 0);

    maskPixel(mask, 5, 5) = 99;
    EXPECT_EQ(qGray(mask.texture()->toImage().pixel(5, 5)), 99) << "asking again uploads the change";
}

TEST(MaskToolBuffersGpu, WandAddsMatchingPixelsOfTheWorkMask)
{
    const QSizeF size(40, 20);
    MaskToolImageBuffer image(plainLayer(), size);
    ASSERT_NE(image.ensureLoadable(), nullptr);
    paintHalves(image);
    MaskToolMaskBuffer previous("previous", size, false);
    MaskToolMaskBuffer work("work", size, true);
    MaskToolMaskBuffer current("current", size, false);
    previous.clear();
    maskPixel(previous, 30, 2) = 255;
    work.clear();
    work.draw([](QPainter& painter) { painter.fillRect(QRect(0, 0, 40, 10), Qt::white); });
    current.clear();
    ASSERT_TRUE(current.save());

    ASSERT_TRUE(current.applyWand(previous, work, image, QColor(255, 0, 0), 0.1f));
    EXPECT_EQ(current.url(), std::nullopt);
    EXPECT_EQ(maskPixel(current, 3, 5), 255) << "red and filled";
    EXPECT_EQ(maskPixel(current, 3, 15), 0) << "red but not filled";
    EXPECT_EQ(maskPixel(current, 35, 5), 0) << "filled but blue";
    EXPECT_EQ(maskPixel(current, 30, 2), 255) << "selected before";

    MaskToolMaskBuffer smaller("smaller", QSizeF(20, 20), false);
    EXPECT_FALSE(current.applyWand(smaller, work, image, QColor(255, 0, 0), 0.1f));
}

TEST(MaskToolBuffersGpu, ApplyMaskMasksThePictureInPlace)
{
    const QSizeF size(40, 20);
    MaskToolImageBuffer image(plainLayer(), size);
    ASSERT_NE(image.ensureLoadable(), nullptr);
    paintHalves(image);
    MaskToolMaskBuffer mask("mask", size, false);
    mask.clear();
    mask.draw([](QPainter& painter) { painter.fillRect(QRect(0, 0, 40, 10), Qt::white); });

    // The mask's white cuts the picture away.
    ASSERT_TRUE(image.applyMask(mask));
    const std::uint8_t cleared[] = { 0, 0, 0, 0 };
    const std::uint8_t keptRed[] = { 0, 0, 255, 255 };
    const std::uint8_t keptBlue[] = { 255, 0, 0, 255 };
    EXPECT_EQ(std::memcmp(imagePixel(image, 3, 5), cleared, 4), 0);
    EXPECT_EQ(std::memcmp(imagePixel(image, 35, 5), cleared, 4), 0);
    EXPECT_EQ(std::memcmp(imagePixel(image, 3, 15), keptRed, 4), 0);
    EXPECT_EQ(std::memcmp(imagePixel(image, 35, 15), keptBlue, 4), 0);
}

TEST(MaskToolBuffersGpu, RenderTargetDrawingLandsInThePixels)
{
    MaskToolMaskBuffer mask("work", QSizeF(24, 8), true);
    mask.clear();
    const auto target = mask.makeRenderTargetTexture();
    ASSERT_NE(target, nullptr);
    const auto commandBuffer = metal_globals::MetalGlobals::shared().commandQueue()->makeCommandBuffer();
    platform::gpu::RenderPassDescriptor pass;
    pass.colorAttachment.texture = target->texture();
    pass.colorAttachment.loadAction = platform::gpu::LoadAction::clear;
    pass.colorAttachment.clearColor = { 1, 1, 1, 1 };
    auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
    ASSERT_NE(encoder, nullptr);
    encoder->endEncoding();
    encoder.reset();
    target->encodeReadback(*commandBuffer);
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
    EXPECT_EQ(maskPixel(mask, 0, 0), 255);
    EXPECT_EQ(maskPixel(mask, 23, 7), 255);
}

TEST(MaskToolBuffersGpu, MaskLoadableLoadsItsFileIntoATexture)
{
    QTemporaryDir folder;
    MaskToolMaskBuffer mask("current", QSizeF(64, 48), false);
    mask.clear();
    maskPixel(mask, 63, 47) = 255;
    const QUrl url = QUrl::fromLocalFile(folder.filePath("mask"));
    ASSERT_TRUE(mask.write(url));

    const auto loadable = MaskLoadable::create(url, QUuid::createUuid());
    std::optional<LoadResult> result;
    loadable->load(false).then([&](const LoadResult& loaded) { result = loaded; });
    platform::async::MainQueue::drain();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->didLoad);
    EXPECT_EQ(result->loadableId, loadable->id());
    ASSERT_NE(loadable->texture(), nullptr);
    EXPECT_EQ(loadable->loadStatus(), LoadStatus::fullResLoaded);
    const QImage shown = loadable->texture()->toImage();
    EXPECT_EQ(shown.size(), QSize(64, 48));
    EXPECT_EQ(qGray(shown.pixel(63, 47)), 255);
    EXPECT_EQ(qGray(shown.pixel(0, 0)), 0);

    // A loaded loadable's copy shares the very texture and reads no file.
    ASSERT_TRUE(QFile::remove(url.toLocalFile()));
    std::shared_ptr<Loadable> copy;
    loadable->loadedCopy().then([&](const std::shared_ptr<Loadable>& made) { copy = made; });
    platform::async::MainQueue::drain();
    const auto maskCopy = std::dynamic_pointer_cast<MaskLoadable>(copy);
    ASSERT_NE(maskCopy, nullptr);
    EXPECT_NE(maskCopy, loadable);
    EXPECT_EQ(maskCopy->texture(), loadable->texture());
    EXPECT_EQ(maskCopy->id(), loadable->id());
    EXPECT_EQ(maskCopy->loadStatus(), LoadStatus::fullResLoaded);
}

TEST(MaskToolBuffersGpu, CopyOfAnUnloadedMaskLoadsItself)
{
    QTemporaryDir folder;
    MaskToolMaskBuffer mask("current", QSizeF(8, 8), false);
    mask.clear();
    maskPixel(mask, 1, 1) = 90;
    const QUrl url = QUrl::fromLocalFile(folder.filePath("mask"));
    ASSERT_TRUE(mask.write(url));
    const auto loadable = MaskLoadable::create(url, QUuid::createUuid(), QSizeF(16, 16));
    std::shared_ptr<Loadable> copy;
    loadable->loadedCopy().then([&](const std::shared_ptr<Loadable>& made) { copy = made; });
    platform::async::MainQueue::drain();
    const auto maskCopy = std::dynamic_pointer_cast<MaskLoadable>(copy);
    ASSERT_NE(maskCopy, nullptr);
    ASSERT_NE(maskCopy->texture(), nullptr);
    EXPECT_EQ(maskCopy->texture()->width(), 16) << "scaled to the loadable's size";
    EXPECT_EQ(loadable->texture(), nullptr);
}

} // namespace
} // namespace model
