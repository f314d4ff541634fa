#include "CameraTestSupport.hpp"

#include <platform/media/CaptureSource.hpp>

#include <gtest/gtest.h>

namespace project_settings {
namespace {

using namespace testing;
using model::CameraDevice;
using model::CameraPosition;
using model::CaptureDevicePosition;

TEST(CaptureDevice, SupportsPresetsUpToItsLargestFrames)
{
    const auto hd = camera("hd", CaptureDevicePosition::front, { sizeVGA, size1080 });
    EXPECT_TRUE(hd->supportsSessionPreset(u"1920x1080"));
    EXPECT_TRUE(hd->supportsSessionPreset(u"1280x720"));
    EXPECT_TRUE(hd->supportsSessionPreset(u"640x480"));
    EXPECT_FALSE(hd->supportsSessionPreset(u"3840x2160"));
    EXPECT_FALSE(hd->supportsSessionPreset(u"1920X1080"));
    EXPECT_FALSE(camera("none", CaptureDevicePosition::front, {})->supportsSessionPreset(u"640x480"));
    EXPECT_EQ(hd->shortLabel(), "hd");
    EXPECT_EQ(hd->longLabel(), "hd");
}

TEST(CameraDevices, CaptureDeviceChoosesDefaultThenPositionThenFirst)
{
    const auto back = camera("back", CaptureDevicePosition::back, {});
    const auto front = camera("front", CaptureDevicePosition::front, {});
    const auto front2 = camera("front2", CaptureDevicePosition::front, {});
    const auto tele = camera("tele", CaptureDevicePosition::front, {}, CameraDevice::telephotoCamera);

    struct Case {
        const char* name;
        CameraDevices cameras;
        CameraDevice type;
        CameraPosition position;
        CameraDevices::DevicePointer expected;
    };
    const Case cases[] = {
        { "default matches", CameraDevices({ front, front2 }, "front2"), CameraDevice::wideAngleCamera,
            CameraPosition::front, front2 },
        { "default of another kind", CameraDevices({ front, tele }, "tele"), CameraDevice::wideAngleCamera,
            CameraPosition::front, front },
        { "default at the other side", CameraDevices({ back, front }, "back"), CameraDevice::wideAngleCamera,
            CameraPosition::front, front },
        { "no default", CameraDevices({ back, front }, std::nullopt), CameraDevice::wideAngleCamera,
            CameraPosition::back, back },
        { "none at that side", CameraDevices({ front }, std::nullopt), CameraDevice::wideAngleCamera,
            CameraPosition::back, front },
        { "no cameras", CameraDevices(), CameraDevice::wideAngleCamera, CameraPosition::front, nullptr },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cameras.captureDevice(c.type, c.position), c.expected) << c.name;
    }
}

TEST(CameraDevices, PhotoDimensionsAreKeptPerCamera)
{
    const auto front = camera("front", CaptureDevicePosition::front, {});
    const auto back = camera("back", CaptureDevicePosition::back, {});
    CameraDevices cameras({ front, back }, std::nullopt);
    EXPECT_EQ(cameras.photoDimensions(*front), std::nullopt);
    cameras.setPhotoDimensions(*front, { 4032, 3024 });
    EXPECT_EQ(cameras.photoDimensions(*front), (PhotoDimensions { 4032, 3024 }));
    EXPECT_EQ(cameras.photoDimensions(*back), std::nullopt);
    EXPECT_EQ(cameras.deviceToPhotoDimensionsMap().size(), 1u);
}

TEST(CameraDevices, DiscoveryOrdersFrontFirstThenByKindAndKeepsPhotoSizesAndTheDefault)
{
    using platform::media::CaptureDeviceInfo;
    using platform::media::CaptureDeviceType;
    namespace media = platform::media;
    const auto reported = [](std::string id, media::CaptureDevicePosition position, CaptureDeviceType type,
                              std::vector<QSize> photos, bool isDefault) {
        CaptureDeviceInfo device;
        device.id = std::move(id);
        device.localizedName = QString::fromStdString(device.id);
        device.position = position;
        device.type = type;
        device.resolutions = { { 1280, 720 } };
        device.photoResolutions = std::move(photos);
        device.isDefault = isDefault;
        return device;
    };
    const media::SyntheticCaptureSource source(
        {
            reported("back-ultra", media::CaptureDevicePosition::back, CaptureDeviceType::ultraWide, {}, false),
            reported("desk", media::CaptureDevicePosition::unspecified, CaptureDeviceType::wideAngle, {}, false),
            reported("back-wide", media::CaptureDevicePosition::back, CaptureDeviceType::wideAngle,
                { { 640, 480 }, { 4032, 3024 } }, true),
            reported("front-wide", media::CaptureDevicePosition::front, CaptureDeviceType::wideAngle, {}, false),
            reported("back-tele", media::CaptureDevicePosition::back, CaptureDeviceType::telephoto, {}, false),
        },
        true);
    CameraDevices cameras;
    cameras.discover(source);
    std::vector<QByteArray> order;
    for (const auto& device : cameras.availableCaptureDevices()) {
        order.push_back(device->id());
    }
    // A desktop camera of no side sorts with the back cameras; equal ranks keep the reported order.
    EXPECT_EQ(order, (std::vector<QByteArray> { "front-wide", "desk", "back-wide", "back-tele", "back-ultra" }));
    EXPECT_EQ(cameras.availableCaptureDevices()[4]->deviceType(), CameraDevice::ultraWideCamera);
    EXPECT_EQ(cameras.photoDimensions(*cameras.availableCaptureDevices()[2]), (PhotoDimensions { 4032, 3024 }));
    EXPECT_EQ(cameras.deviceToPhotoDimensionsMap().size(), 1u);
    // The reported default is the default camera: the first choice for its own kind and side.
    EXPECT_EQ(cameras.captureDevice(CameraDevice::wideAngleCamera, CameraPosition::back)->id(), "back-wide");
}

TEST(CameraDevices, DiscoveryListsWhatTheCaptureLayerReports)
{
    CameraDevices cameras;
    EXPECT_TRUE(cameras.availableCaptureDevices().empty());
    cameras.discover();
    for (const auto& device : cameras.availableCaptureDevices()) {
        EXPECT_FALSE(device->id().isEmpty());
    }
}

TEST(CaptureDevice, ACameraWithoutASideCountsAsFront)
{
    using model::CaptureDevicePosition;
    const std::vector<std::pair<CaptureDevicePosition, model::CameraPosition>> cases {
        { CaptureDevicePosition::front, model::CameraPosition::front },
        { CaptureDevicePosition::back, model::CameraPosition::back },
        { CaptureDevicePosition::unspecified, model::CameraPosition::front },
    };
    for (const auto& [position, side] : cases) {
        EXPECT_EQ(cameraSide(*camera("c", position, { size1080 })), side) << static_cast<int>(position);
    }
}

TEST(CameraDevices, FrontThenBackIsExactlyOneOfEachInThatOrder)
{
    const auto front = camera("f", CaptureDevicePosition::front, { size1080 });
    const auto back = camera("b", CaptureDevicePosition::back, { size1080 });
    const auto webcam = camera("w", CaptureDevicePosition::unspecified, { size720 });
    const auto telephoto = camera("t", CaptureDevicePosition::back, { size1080 }, CameraDevice::telephotoCamera);
    const std::vector<std::pair<std::vector<CameraDevices::DevicePointer>, bool>> cases {
        { { front, back }, true },
        { { back, front }, false },
        { { front, back, telephoto }, false },
        { { webcam }, false },
        { { webcam, back }, false },
        { {}, false },
    };
    for (const auto& [devices, expected] : cases) {
        EXPECT_EQ(isFrontThenBack(CameraDevices(devices, std::nullopt)), expected) << devices.size();
    }
}

} // namespace
} // namespace project_settings
