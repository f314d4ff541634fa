#include <Camera/CameraMeasures.hpp>

#include <gtest/gtest.h>

#include <limits>

using namespace camera;

namespace {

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
