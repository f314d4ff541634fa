#include <Common/ImageUtilitiesHEIC.hpp>

#include <libheif/heif.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace common;

std::optional<HEICError> heicFailure(const QImage& image)
{
    try {
        (void)heicData(image, 0.8);
        return std::nullopt;
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().category(), heicErrorCategory());
        return static_cast<HEICError>(error.code().value());
    }
}

// Decodes HEIC data back to RGBA with libheif.
QImage decode(const QByteArray& data)
{
    std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(), heif_context_free);
    if (heif_context_read_from_memory_without_copy(
            context.get(), data.constData(), static_cast<size_t>(data.size()), nullptr)
            .code
        != heif_error_Ok) {
        return {};
    }
    heif_image_handle* handle = nullptr;
    heif_context_get_primary_image_handle(context.get(), &handle);
    heif_image* image = nullptr;
    heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
    QImage result;
    if (image != nullptr) {
        int stride = 0;
        const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        result = QImage(plane, heif_image_get_width(image, heif_channel_interleaved),
            heif_image_get_height(image, heif_channel_interleaved), stride, QImage::Format_RGBA8888)
                     .copy();
        heif_image_release(image);
    }
    heif_image_handle_release(handle);
    return result;
}

class HEICTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Constants::isHEICWritingSupported()) {
            GTEST_SKIP() << "no HEVC encoder on this machine";
        }
    }
};

TEST_F(HEICTest, EncodesThePixelGrid)
{
    for (const QSize size : { QSize(64, 48), QSize(33, 17) }) {
        for (const auto format : { QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied }) {
            QImage image(size, format);
            image.fill(QColor(200, 40, 90));
            const QByteArray data = heicData(image, 0.9);
            EXPECT_EQ(data.mid(4, 8), QByteArray("ftypheic"));
            const QImage decoded = decode(data);
            ASSERT_EQ(decoded.size(), size);
            const QColor centre = decoded.pixelColor(size.width() / 2, size.height() / 2);
            EXPECT_NEAR(centre.red(), 200, 8);
            EXPECT_NEAR(centre.green(), 40, 8);
            EXPECT_NEAR(centre.blue(), 90, 8);
            EXPECT_EQ(centre.alpha(), 255);
        }
    }
}

TEST_F(HEICTest, LowerQualityGivesLessData)
{
    QImage image(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            image.setPixelColor(x, y, QColor((x * 37) % 256, (y * 53) % 256, ((x ^ y) * 11) % 256));
        }
    }
    EXPECT_LT(heicData(image, 0.1).size(), heicData(image, 1.0).size());
}

TEST_F(HEICTest, ImageWithoutPixelsIsRefused)
{
    EXPECT_EQ(heicFailure(QImage()), HEICError::cgImageMissing);
}

TEST(HEICWritingSupported, AWriteReplacesTheProbe)
{
    const bool probed = Constants::isHEICWritingSupported();
    EXPECT_EQ(probed, heif_have_encoder_for_format(heif_compression_HEVC) != 0);
    Constants::setHEICWritingSupported(!probed);
    EXPECT_EQ(Constants::isHEICWritingSupported(), !probed);
    Constants::setHEICWritingSupported(probed);
}

TEST(HEICError, CodesCarryTheTypeNameAndPosition)
{
    const std::error_code code = HEICError::couldNotFinalize;
    EXPECT_STREQ(code.category().name(), "common::HEICError");
    EXPECT_EQ(code.value(), 2);
}

} // namespace
