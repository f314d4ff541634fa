#include "CameraTestSupport.hpp"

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

TEST(CameraDevices, DiscoveryListsWhatTheCaptureLayerReports)
{
    CameraDevices cameras;
    EXPECT_TRUE(cameras.availableCaptureDevices().empty());
    cameras.discover();
    for (const auto& device : cameras.availableCaptureDevices()) {
        EXPECT_FALSE(device->id().isEmpty());
    }
}

} // namespace
} // namespace project_settings
