#include "ComposedElementTestSupport.hpp"
#include "IdleWorkerTestSupport.hpp"

#include <Model/MaskToolBuffers.hpp>

#include <Model/PixelBufferRenderable.hpp>
#include <platform/gpu/PixelBuffer.hpp>

#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace model {
namespace {

std::uint8_t* rowOf(MaskToolMaskBuffer& buffer, int y)
{
    return reinterpret_cast<std::uint8_t*>(buffer.pixelBuffer()->baseAddress()) + y * buffer.bytesPerRow();
}

// Fills every pixel with `value` and every padding byte with `padding`.
void fill(MaskToolMaskBuffer& buffer, std::uint8_t value, std::uint8_t padding = 0)
{
    for (int y = 0; y < buffer.intSize().height; ++y) {
        std::memset(rowOf(buffer, y), padding, static_cast<std::size_t>(buffer.bytesPerRow()));
        std::memset(rowOf(buffer, y), value, static_cast<std::size_t>(buffer.intSize().width));
    }
}

std::uint8_t pixel(MaskToolMaskBuffer& buffer, int x, int y)
{
    return rowOf(buffer, y)[x];
}

TEST(MaskToolBuffers, SizesAndRowStrides)
{
    const MaskToolMaskBuffer mask("m", QSizeF(101, 50), false);
    EXPECT_EQ(mask.intSize(), common::IntSize(101, 50));
    EXPECT_EQ(mask.bytesPerRow(), 112);
    EXPECT_FALSE(mask.isLoaded());
    EXPECT_EQ(MaskToolMaskBuffer("m", QSizeF(100.5, 49.4), false).intSize(), common::IntSize(101, 49));
    EXPECT_EQ(MaskToolMaskBuffer("m", QSizeF(16, 1), false).bytesPerRow(), 16);

    MaskToolMaskBuffer loaded("m", QSizeF(101, 50), true);
    ASSERT_NE(loaded.ensureLoadable(), nullptr);
    EXPECT_TRUE(loaded.isLoaded());
    EXPECT_EQ(loaded.pixelBuffer()->dataSize(), 50u * 112u);
}

TEST(MaskToolBuffers, NoStorageForEmptyOrUnusableSizes)
{
    for (const QSizeF& size : { QSizeF(0, 10), QSizeF(10, 0), QSizeF(-4, 4), QSizeF(qInf(), 2), QSizeF(1e12, 1e12) }) {
        MaskToolMaskBuffer buffer("m", size, false);
        EXPECT_EQ(buffer.ensureLoadable(), nullptr) << size.width() << "x" << size.height();
        EXPECT_FALSE(buffer.isEmpty());
        EXPECT_FALSE(buffer.save());
    }
}

TEST(MaskToolBuffers, ArithmeticValues)
{
    struct Case {
        std::uint8_t a, b;
        std::uint8_t combined, subtracted, unitedWithInverse;
    };
    const Case cases[] = {
        { 128, 128, 191, 63, 191 },
        { 255, 17, 255, 0, 255 },
        { 255, 255, 255, 0, 255 },
        { 0, 17, 17, 17, 238 },
        { 0, 0, 0, 0, 255 },
        { 77, 255, 255, 178, 77 },
        { 77, 0, 77, 0, 255 },
        { 1, 254, 254, 253, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.a) << " " << int(c.b));
        MaskToolMaskBuffer a("a", QSizeF(21, 3), false);
        MaskToolMaskBuffer b("b", QSizeF(21, 3), false);
        MaskToolMaskBuffer out("out", QSizeF(21, 3), false);
        fill(a, c.a, 0xEE);
        fill(b, c.b, 0x11);
        ASSERT_TRUE(out.combine(a, b));
        EXPECT_EQ(pixel(out, 20, 2), c.combined);
        ASSERT_TRUE(out.subtract(a, b));
        EXPECT_EQ(pixel(out, 0, 0), c.subtracted);
        ASSERT_TRUE(out.unionWithInverse(a, b));
        EXPECT_EQ(pixel(out, 10, 1), c.unitedWithInverse);
    }
}

TEST(MaskToolBuffers, InvertTwiceRestoresAndClearsTheFile)
{
    MaskToolMaskBuffer buffer("m", QSizeF(5, 2), false);
    buffer.clear();
    rowOf(buffer, 1)[3] = 200;
    MaskToolMaskBuffer original("o", QSizeF(5, 2), false);
    ASSERT_TRUE(original.copy(buffer));
    buffer.invert();
    EXPECT_EQ(pixel(buffer, 3, 1), 55);
    EXPECT_EQ(pixel(buffer, 0, 0), 255);
    buffer.invert();
    EXPECT_TRUE(buffer.hasSameContents(original));
    EXPECT_EQ(buffer.url(), std::nullopt);
}

TEST(MaskToolBuffers, EmptinessAndComparisonIgnorePadding)
{
    MaskToolMaskBuffer a("a", QSizeF(3, 4), false);
    MaskToolMaskBuffer b("b", QSizeF(3, 4), false);
    fill(a, 0, 0xFF);
    fill(b, 0, 0x01);
    EXPECT_TRUE(a.isEmpty());
    EXPECT_TRUE(a.hasSameContents(b));
    rowOf(b, 3)[2] = 1;
    EXPECT_FALSE(b.isEmpty());
    EXPECT_FALSE(a.hasSameContents(b));

    MaskToolMaskBuffer taller("t", QSizeF(3, 5), false);
    fill(taller, 0);
    EXPECT_FALSE(a.hasSameContents(taller));
}

TEST(MaskToolBuffers, BuffersOfAnotherSizeAreRefused)
{
    MaskToolMaskBuffer out("out", QSizeF(8, 8), false);
    MaskToolMaskBuffer same("same", QSizeF(8, 8), false);
    MaskToolMaskBuffer smaller("smaller", QSizeF(4, 8), false);
    fill(out, 9);
    fill(same, 1);
    fill(smaller, 200);
    EXPECT_FALSE(out.copy(smaller));
    EXPECT_FALSE(out.combine(same, smaller));
    EXPECT_FALSE(out.subtract(smaller, same));
    EXPECT_FALSE(out.unionWithInverse(smaller, smaller));
    EXPECT_EQ(pixel(out, 7, 7), 9) << "nothing written";
}

TEST(MaskToolBuffers, CopyTakesTheBytesAndTheFile)
{
    MaskToolMaskBuffer source("s", QSizeF(4, 4), false);
    MaskToolMaskBuffer target("t", QSizeF(4, 4), false);
    fill(source, 42);
    EXPECT_FALSE(source.load(QUrl()));
    ASSERT_TRUE(target.copy(source));
    EXPECT_TRUE(target.hasSameContents(source));
    EXPECT_EQ(target.url(), source.url());
}

TEST(MaskToolBuffers, DrawingUsesTopLeftOriginAndKeepsTheFile)
{
    MaskToolMaskBuffer buffer("m", QSizeF(10, 6), false);
    buffer.clear();
    buffer.draw([](QPainter& painter) { painter.fillRect(QRect(0, 0, 2, 1), QColor(255, 255, 255)); });
    EXPECT_EQ(pixel(buffer, 0, 0), 255);
    EXPECT_EQ(pixel(buffer, 1, 0), 255);
    EXPECT_EQ(pixel(buffer, 0, 5), 0);
    EXPECT_EQ(pixel(buffer, 2, 0), 0);
}

// A worker whose picture is one colour, or that has no picture yet.
class PictureWorker final : public testing::IdleWorker, public PixelBufferRenderable {
public:
    explicit PictureWorker(std::optional<QColor> colour)
        : colour_(colour)
    {
    }
    using IdleWorker::render;
    void render(platform::gpu::PixelBuffer& pixelBuffer) override
    {
        if (!colour_) {
            throw std::runtime_error("no picture yet");
        }
        for (int y = 0; y < pixelBuffer.height(); ++y) {
            auto* row = reinterpret_cast<std::uint8_t*>(pixelBuffer.baseAddress()) + y * pixelBuffer.bytesPerRow();
            for (int x = 0; x < pixelBuffer.width(); ++x) {
                const std::uint8_t bgra[] = { std::uint8_t(colour_->blue()), std::uint8_t(colour_->green()),
                    std::uint8_t(colour_->red()), 255 };
                std::memcpy(row + 4 * x, bgra, 4);
            }
        }
    }

private:
    std::optional<QColor> colour_;
};

ComposedElement layerWith(std::shared_ptr<Worker> worker)
{
    testing::LayerFields fields;
    fields.worker = std::move(worker);
    return fields.make();
}

TEST(MaskToolBuffers, ImageBufferRendersTheLayersPicture)
{
    MaskToolImageBuffer image(layerWith(std::make_shared<PictureWorker>(QColor(10, 20, 30))), QSizeF(101, 50));
    EXPECT_EQ(image.bytesPerRow(), 416);
    ASSERT_TRUE(image.renderLayer());
    const auto* first = reinterpret_cast<const std::uint8_t*>(image.pixelBuffer()->baseAddress());
    EXPECT_EQ(first[0], 30);
    EXPECT_EQ(first[2], 10);

    MaskToolImageBuffer noPicture(layerWith(std::make_shared<PictureWorker>(std::nullopt)), QSizeF(4, 4));
    EXPECT_FALSE(noPicture.renderLayer());
    MaskToolImageBuffer noWorker(layerWith(nullptr), QSizeF(4, 4));
    EXPECT_FALSE(noWorker.renderLayer());
    MaskToolImageBuffer empty(layerWith(std::make_shared<PictureWorker>(QColor(1, 2, 3))), QSizeF(0, 4));
    EXPECT_FALSE(empty.renderLayer());
}

} // namespace
} // namespace model
