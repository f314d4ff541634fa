#include <Camera/CaptureDeviceSelection.hpp>

#include <gtest/gtest.h>

#include <limits>

using namespace camera;
using platform::media::CaptureDevicePosition;
using platform::media::CaptureDeviceType;

namespace {

CaptureDevice device(std::string id, CaptureDevicePosition position, CaptureDeviceType type)
{
    CaptureDevice made;
    made.id = std::move(id);
    made.position = position;
    made.type = type;
    return made;
}

std::vector<std::string> ids(const std::vector<CaptureDevice>& devices)
{
    std::vector<std::string> result;
    for (const auto& entry : devices) {
        result.push_back(entry.id);
    }
    return result;
}

const CaptureDevice backWide = device("back-wide", CaptureDevicePosition::back, CaptureDeviceType::wideAngle);
const CaptureDevice backTele = device("back-tele", CaptureDevicePosition::back, CaptureDeviceType::telephoto);
const CaptureDevice backUltra = device("back-ultra", CaptureDevicePosition::back, CaptureDeviceType::ultraWide);
const CaptureDevice frontWide = device("front-wide", CaptureDevicePosition::front, CaptureDeviceType::wideAngle);
const CaptureDevice external = device("external", CaptureDevicePosition::unspecified, CaptureDeviceType::wideAngle);

TEST(CaptureDeviceSelectionTest, FrontCamerasComeFirstThenByKind)
{
    // A desktop camera of no side sorts with the back cameras; equal ranks keep their order.
    EXPECT_EQ(ids(orderedCaptureDevices({ backUltra, external, backWide, frontWide, backTele })),
        (std::vector<std::string> { "front-wide", "external", "back-wide", "back-tele", "back-ultra" }));
    EXPECT_TRUE(orderedCaptureDevices({}).empty());
}

TEST(CaptureDeviceSelectionTest, FallsBackToTheSideThenToAnyDeviceThenToNone)
{
    using model::CameraDevice;
    using model::CameraPosition;
    const struct {
        const char* name;
        std::vector<CaptureDevice> devices;
        CameraDevice kind;
        CameraPosition position;
        std::optional<std::string> chosen;
    } cases[] = {
        { "exact kind and side", { frontWide, backWide, backTele }, CameraDevice::telephotoCamera,
            CameraPosition::back, "back-tele" },
        { "kind missing: first of that side", { frontWide, backWide, backUltra }, CameraDevice::telephotoCamera,
            CameraPosition::back, "back-wide" },
        { "side missing: first device", { backWide, backTele }, CameraDevice::wideAngleCamera,
            CameraPosition::front, "back-wide" },
        { "only a desktop camera of no side", { external }, CameraDevice::wideAngleCamera, CameraPosition::back,
            "external" },
        { "no devices", {}, CameraDevice::wideAngleCamera, CameraPosition::front, std::nullopt },
    };
    for (const auto& testCase : cases) {
        const auto chosen = selectCaptureDevice(testCase.devices, testCase.kind, testCase.position);
        EXPECT_EQ(chosen ? std::optional(chosen->id) : std::nullopt, testCase.chosen) << testCase.name;
    }
}

TEST(CameraElementSizeTest, ScalesTheLongerSideTo720)
{
    const struct {
        QSize capture;
        QSizeF element;
    } cases[] = {
        { { 1920, 1080 }, { 720, 405 } },
        { { 1280, 720 }, { 720, 405 } },
        { { 640, 480 }, { 720, 540 } },
        { { 1080, 1920 }, { 405, 720 } },
        { { 1000, 1000 }, { 720, 720 } }, // square: not h < w, so the width follows
        { { 0, 720 }, { 0, 0 } },
        { { 1280, 0 }, { 0, 0 } },
        { {}, { 0, 0 } },
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(cameraElementSize(testCase.capture), testCase.element) << testCase.capture.width() << "x"
                                                                         << testCase.capture.height();
    }
}

TEST(MeasuredFrameRateTest, CountsTheSamplesAtOrAfterTheTime)
{
    std::vector<double> thirtyPerSecond;
    for (int index = 0; index <= 30; ++index) {
        thirtyPerSecond.push_back(10.0 + index / 30.0);
    }
    const struct {
        const char* name;
        std::vector<double> times;
        double since;
        double rate;
    } cases[] = {
        { "a second at 30 per second", thirtyPerSecond, 0.0, 30.0 },
        { "only the later half", thirtyPerSecond, 10.5, 30.0 },
        { "uneven samples", { 1.0, 1.1, 1.5 }, 0.0, 4.0 },
        { "one sample", { 1.0 }, 0.0, 0.0 },
        { "none after the time", thirtyPerSecond, 20.0, 0.0 },
        { "sample exactly at the time counts", { 2.0, 2.5 }, 2.0, 2.0 },
        { "two samples at one time", { 3.0, 3.0 }, 0.0, 0.0 },
    };
    for (const auto& testCase : cases) {
        EXPECT_NEAR(measuredFrameRate(testCase.times, testCase.since), testCase.rate, 1e-9) << testCase.name;
    }
}

} // namespace
