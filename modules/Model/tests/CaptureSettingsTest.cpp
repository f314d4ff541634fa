#include <Model/CaptureSettings.hpp>
#include <Model/JsonDecoding.hpp>
#include <Model/LabelProvider.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace model {
namespace {

using namespace Qt::StringLiterals;

// Every case's raw value reads back as that case, its JSON form is its raw value and reads back, and
// the position (where there is one) round-trips.
template <typename E, std::size_t N, typename FromRaw, typename FromJson>
void expectRoundTrips(const std::array<E, N>& all, FromRaw fromRaw, FromJson fromJson)
{
    for (const E value : all) {
        SCOPED_TRACE(rawValue(value).toStdString());
        EXPECT_EQ(fromRaw(rawValue(value)), value);
        EXPECT_EQ(toJson(value), QJsonValue(rawValue(value)));
        EXPECT_EQ(fromJson(toJson(value)), value);
    }
}

TEST(CaptureSettings, RawValuesAreTheCaseNames)
{
    EXPECT_EQ(rawValue(AspectRatio::ar5x4), u"ar5x4"_s);
    EXPECT_EQ(rawValue(CameraDevice::ultraWideCamera), u"ultraWideCamera"_s);
    EXPECT_EQ(rawValue(CameraPosition::back), u"back"_s);
    EXPECT_EQ(rawValue(CaptureType::gif), u"gif"_s);
    EXPECT_EQ(rawValue(Orientation::portrait), u"portrait"_s);
    EXPECT_EQ(rawValue(VideoCameraResolution::res1080p), u"res1080p"_s);
    EXPECT_EQ(rawValue(VideoPreset::hd4K3840x2160), u"hd4K3840x2160"_s);

    expectRoundTrips(allAspectRatios, aspectRatioFromRawValue, aspectRatioFromJson);
    expectRoundTrips(allCameraDevices, cameraDeviceFromRawValue, cameraDeviceFromJson);
    expectRoundTrips(allCameraPositions, cameraPositionFromRawValue, cameraPositionFromJson);
    expectRoundTrips(allCaptureTypes, captureTypeFromRawValue, captureTypeFromJson);
    expectRoundTrips(allOrientations, orientationFromRawValue, orientationFromJson);
    expectRoundTrips(allVideoCameraResolutions, videoCameraResolutionFromRawValue, videoCameraResolutionFromJson);
    for (const VideoPreset preset : allVideoPresets) {
        EXPECT_EQ(videoPresetFromRawValue(rawValue(preset)), preset);
    }
}

TEST(CaptureSettings, RawValuesMatchExactly)
{
    EXPECT_EQ(aspectRatioFromRawValue(u"ar16x9"), AspectRatio::ar16x9);
    EXPECT_EQ(aspectRatioFromRawValue(u"AR16x9"), std::nullopt);
    EXPECT_EQ(aspectRatioFromRawValue(u"ar16X9"), std::nullopt);
    EXPECT_EQ(aspectRatioFromRawValue(u""), std::nullopt);
    EXPECT_EQ(cameraPositionFromRawValue(u"Front"), std::nullopt);
    EXPECT_EQ(videoPresetFromRawValue(u"4K HD"), std::nullopt);
}

TEST(CaptureSettings, JsonThatNamesNoCaseFails)
{
    try {
        (void)aspectRatioFromJson(QJsonValue(u"ar3x2"_s));
        FAIL() << "decoded an unknown case";
    } catch (const JsonDecodingException& error) {
        EXPECT_EQ(error.code(), JsonDecodingError::dataCorrupted);
    }
    try {
        (void)captureTypeFromJson(QJsonValue(1));
        FAIL() << "decoded a number";
    } catch (const JsonDecodingException& error) {
        EXPECT_EQ(error.code(), JsonDecodingError::typeMismatch);
    }
}

TEST(CaptureSettings, Indexes)
{
    EXPECT_EQ(index(CaptureType::video), 0);
    EXPECT_EQ(index(CaptureType::gif), 2);
    EXPECT_EQ(captureTypeFromIndex(2), CaptureType::gif);
    EXPECT_EQ(captureTypeFromIndex(3), std::nullopt);
    EXPECT_EQ(captureTypeFromIndex(-1), std::nullopt);
    EXPECT_EQ(cameraPositionFromIndex(1), CameraPosition::back);
    EXPECT_EQ(index(CameraPosition::front), 0);
    EXPECT_EQ(orientationFromIndex(1), Orientation::portrait);
    EXPECT_EQ(orientationFromIndex(2), std::nullopt);
}

struct ClosestRatioCase {
    double width;
    double height;
    AspectRatio expected;
};

class AspectRatioFromSize : public testing::TestWithParam<ClosestRatioCase> { };

TEST_P(AspectRatioFromSize, GivesTheClosestRatio)
{
    const auto& [width, height, expected] = GetParam();
    EXPECT_EQ(aspectRatioFromSize({ width, height }), expected);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Sizes, AspectRatioFromSize,
    testing::Values(ClosestRatioCase { 1920, 1080, AspectRatio::ar16x9 },
        ClosestRatioCase { 1280, 800, AspectRatio::ar8x5 }, ClosestRatioCase { 1024, 768, AspectRatio::ar4x3 },
        ClosestRatioCase { 1280, 1024, AspectRatio::ar5x4 }, ClosestRatioCase { 1080, 1920, AspectRatio::ar1x1 },
        ClosestRatioCase { 0, 100, AspectRatio::ar1x1 }, ClosestRatioCase { 100, -1, AspectRatio::ar1x1 },
        ClosestRatioCase { nan, 100, AspectRatio::ar1x1 }, ClosestRatioCase { 100, nan, AspectRatio::ar1x1 },
        // Far wider than any ratio: the widest.
        ClosestRatioCase { 10000, 10, AspectRatio::ar16x9 },
        // 1.4 lies nearer 4:3 (error 0.047) than 8:5 (0.143).
        ClosestRatioCase { 140, 100, AspectRatio::ar4x3 },
        // 1.125 lies exactly as far from 5:4 as from 1:1 (both errors 1/9): the later case wins.
        ClosestRatioCase { 9, 8, AspectRatio::ar1x1 }),
    [](const testing::TestParamInfo<ClosestRatioCase>& info) { return "case" + std::to_string(info.index); });

TEST(CaptureSettings, AspectRatioSizesAndLabels)
{
    EXPECT_EQ(size(AspectRatio::ar8x5), QSizeF(8, 5));
    EXPECT_DOUBLE_EQ(ratio(AspectRatio::ar8x5), 1.6);
    EXPECT_DOUBLE_EQ(ratio(AspectRatio::ar5x4), 1.25);
    EXPECT_EQ(label(AspectRatio::ar16x9), u"16:9"_s);
    EXPECT_EQ(toString(AspectRatio::ar1x1), u"1:1"_s);
    EXPECT_EQ(aspectRatioFromExactSize({ 16, 9 }), AspectRatio::ar16x9);
    EXPECT_EQ(aspectRatioFromExactSize({ 5, 4 }), AspectRatio::ar5x4);
    EXPECT_EQ(aspectRatioFromExactSize({ 32, 18 }), std::nullopt);
    EXPECT_EQ(aspectRatioFromExactSize({ 1920, 1080 }), std::nullopt);
}

TEST(CaptureSettings, CameraDeviceTypesAndPositions)
{
    for (const CameraDevice device : allCameraDevices) {
        EXPECT_EQ(cameraDeviceFromDeviceType(deviceType(device)), device);
    }
    EXPECT_EQ(deviceType(CameraDevice::telephotoCamera), u"builtInTelephotoCamera"_s);
    EXPECT_EQ(cameraDeviceFromDeviceType(u"builtInDualCamera"), std::nullopt);

    EXPECT_EQ(position(CameraPosition::back), CaptureDevicePosition::back);
    EXPECT_EQ(static_cast<int>(position(CameraPosition::front)), 2);
    EXPECT_EQ(cameraPositionFromPosition(CaptureDevicePosition::front), CameraPosition::front);
    EXPECT_EQ(cameraPositionFromPosition(CaptureDevicePosition::unspecified), std::nullopt);
}

TEST(CaptureSettings, OrientationLabels)
{
    EXPECT_EQ(shortLabel(Orientation::portrait), u"Portrait"_s);
    EXPECT_EQ(longLabel(Orientation::portrait), u"Portrait"_s);
    EXPECT_EQ(toString(Orientation::landscape), u"Landscape"_s);

    const EnumLabelProvider provider(Orientation::landscape);
    const LabelProvider& labels = provider;
    EXPECT_EQ(labels.shortLabel(), u"Landscape"_s);
    EXPECT_EQ(labels.longLabel(), u"Landscape"_s);
}

TEST(CaptureSettings, VideoCameraResolutions)
{
    EXPECT_EQ(label(VideoCameraResolution::res4K), u"4K HD"_s);
    EXPECT_EQ(label(VideoCameraResolution::resVGA), u"VGA"_s);
    EXPECT_EQ(toString(VideoCameraResolution::res720p), u"720p HD"_s);
    EXPECT_EQ(size(VideoCameraResolution::res1080p), QSizeF(1920, 1080));
    EXPECT_EQ(size(VideoCameraResolution::resVGA), QSizeF(640, 480));
}

TEST(CaptureSettings, VideoPresets)
{
    EXPECT_EQ(longLabel(VideoPreset::hd1920x1080), u"1080p HD (1920\u00D71080)"_s);
    EXPECT_EQ(shortLabel(VideoPreset::vga640x480), u"VGA"_s);
    EXPECT_EQ(toString(VideoPreset::hd1280x720), u"720p HD (1280\u00D7720)"_s);
    EXPECT_EQ(size(VideoPreset::hd4K3840x2160), QSizeF(3840, 2160));
    for (const VideoPreset preset : allVideoPresets) {
        EXPECT_EQ(videoPresetFromSessionPreset(sessionPreset(preset)), preset);
    }
    EXPECT_EQ(videoPresetFromSessionPreset(u"high"), std::nullopt);
    EXPECT_EQ(videoPresetFromSize({ 1280, 720 }), VideoPreset::hd1280x720);
    EXPECT_EQ(videoPresetFromSize({ 720, 1280 }), std::nullopt);
}

} // namespace
} // namespace model
