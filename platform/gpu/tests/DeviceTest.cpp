#include "GlAccess.hpp"
#include "GpuTestSupport.hpp"

#include <platform/gpu/Buffer.hpp>
#include <platform/gpu/GpuError.hpp>
#include <platform/gpu/TextureRows.hpp>

#include <QOpenGLContext>

#include <array>
#include <cstring>

using namespace platform::gpu;
using gpu_test::GpuTest;

TEST_F(GpuTest, DeviceIsOneSharedOpenGl43CoreContext)
{
    ASSERT_TRUE(device->isAlive());
    EXPECT_EQ(Device::systemDefault(), device);
    const QSurfaceFormat format = GlAccess::context(*device)->format();
    EXPECT_GE(qMakePair(format.majorVersion(), format.minorVersion()), qMakePair(4, 3));
    EXPECT_EQ(format.profile(), QSurfaceFormat::CoreProfile);
    EXPECT_TRUE(QOpenGLContext::areSharing(GlAccess::context(*device), QOpenGLContext::globalShareContext()));
    EXPECT_GE(device->maxComputeWorkGroupInvocations(), 256);
}

TEST_F(GpuTest, BufferKeepsItsBytesAndRejectsWritesPastTheEnd)
{
    const std::array<std::uint16_t, 6> indices { 0, 1, 2, 2, 3, 0 };
    const auto buffer = device->makeBuffer(indices.data(), sizeof indices);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->length(), 12u);
    EXPECT_EQ(std::memcmp(buffer->contents(), indices.data(), 12), 0);

    const std::uint16_t seven = 7;
    buffer->write(10, &seven, 2);
    std::uint16_t last = 0;
    std::memcpy(&last, buffer->contents() + 10, 2);
    EXPECT_EQ(last, 7);
    EXPECT_THROW(buffer->write(11, &seven, 2), GpuException);

    const auto zeroed = device->makeBuffer(32);
    EXPECT_TRUE(
        std::all_of(zeroed->contents(), zeroed->contents() + 32, [](std::byte b) { return b == std::byte { 0 }; }));
}

TEST_F(GpuTest, TextureBytesRoundTripInEveryFormat)
{
    struct Case {
        PixelFormat format;
        std::vector<std::uint8_t> bytes; // 2 x 2 pixels, rows padded to 12 bytes for the colour formats
        int bytesPerRow;
    };
    const std::vector<Case> cases = {
        { PixelFormat::r8Unorm, { 10, 20, 0, 0, 30, 40, 0, 0 }, 4 },
        { PixelFormat::rgba8Unorm, { 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0, 0 },
            12 },
        { PixelFormat::bgra8Unorm, { 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0, 0 },
            12 },
    };
    for (const Case& c : cases) {
        const auto texture = gpu_test::makeTexture(c.format, 2, 2, TextureUsage::shaderRead);
        texture->replaceRegion(c.bytes.data(), c.bytesPerRow);
        std::vector<std::uint8_t> back(c.bytes.size(), 0);
        texture->getBytes(back.data(), c.bytesPerRow);
        for (int row = 0; row < 2; ++row) {
            const int tight = 2 * bytesPerPixel(c.format);
            EXPECT_TRUE(std::equal(back.begin() + row * c.bytesPerRow, back.begin() + row * c.bytesPerRow + tight,
                c.bytes.begin() + row * c.bytesPerRow))
                << "format " << static_cast<int>(c.format) << " row " << row;
        }
    }
}

// Frames are uploaded a band of rows at a time: each band lands on its rows and leaves the others as they were;
// bands reaching outside the texture are refused.
TEST_F(GpuTest, ReplacingRowsChangesOnlyThoseRows)
{
    const auto texture = gpu_test::makeTexture(PixelFormat::r8Unorm, 3, 4, TextureUsage::shaderRead);
    const std::array<std::uint8_t, 12> zero {};
    texture->replaceRegion(zero.data(), 3);
    const std::array<std::uint8_t, 8> band { 1, 2, 3, 0, 4, 5, 6, 0 }; // two rows, padded to 4 bytes
    replaceTextureRows(*texture, 1, 2, band.data(), 4);
    std::array<std::uint8_t, 12> back {};
    texture->getBytes(back.data(), 3);
    EXPECT_EQ(back, (std::array<std::uint8_t, 12> { 0, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0, 0 }));
    const struct {
        int first;
        int count;
    } outside[] = { { -1, 1 }, { 3, 2 }, { 0, 5 }, { 1, -1 } };
    for (const auto& rows : outside) {
        EXPECT_THROW(replaceTextureRows(*texture, rows.first, rows.count, band.data(), 4), GpuException)
            << rows.first << " + " << rows.count;
    }
}

TEST_F(GpuTest, BgraTextureStoresColoursNotBytes)
{
    const std::uint8_t blueOpaque[4] = { 255, 0, 0, 255 }; // B, G, R, A
    const auto texture = gpu_test::makeTexture(PixelFormat::bgra8Unorm, 1, 1, TextureUsage::shaderRead);
    texture->replaceRegion(blueOpaque, 4);
    EXPECT_EQ(texture->toImage().pixelColor(0, 0), QColor(0, 0, 255));
}

TEST_F(GpuTest, TextureFromImageKeepsTheTopRowFirst)
{
    QImage image(1, 2, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(0, 1, QColor(0, 0, 255));
    const auto texture = Texture::fromImage(device, image);
    EXPECT_EQ(texture->pixelFormat(), PixelFormat::rgba8Unorm);
    std::uint8_t bytes[8] = {};
    texture->getBytes(bytes, 4);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[6], 255);
}

TEST_F(GpuTest, InvalidTexturesAreRefused)
{
    EXPECT_THROW(gpu_test::makeTexture(PixelFormat::rgba8Unorm, 0, 4, TextureUsage::shaderRead), GpuException);
    EXPECT_THROW(gpu_test::makeTexture(PixelFormat::invalid, 4, 4, TextureUsage::shaderRead), GpuException);
    const auto texture = gpu_test::makeTexture(PixelFormat::rgba8Unorm, 4, 4, TextureUsage::shaderRead);
    std::uint8_t bytes[64] = {};
    EXPECT_THROW(texture->replaceRegion(bytes, 8), GpuException);
}
