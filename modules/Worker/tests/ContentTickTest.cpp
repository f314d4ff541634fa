#include <Worker/ContentTick.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct ContentTickCase {
    const char* name;
    double localTick;
    std::int64_t motionDuration;
    std::int64_t trim;
    double contentLength;
    std::optional<double> expected;
};

class ContentTickTest : public ::testing::TestWithParam<ContentTickCase> { };

TEST_P(ContentTickTest, MapsLocalTickIntoContent)
{
    const auto& c = GetParam();
    EXPECT_EQ(worker::contentTick(c.localTick, c.motionDuration, c.trim, c.contentLength), c.expected) << c.name;
}

const double nan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Cases, ContentTickTest,
    ::testing::Values(ContentTickCase { "first tick is present", 0, 50, 0, 0, 0.0 },
        ContentTickCase { "last tick is present", 50, 50, 0, 0, 50.0 },
        ContentTickCase { "before the start", -0.5, 50, 0, 0, std::nullopt },
        ContentTickCase { "after the end", 50.5, 50, 0, 0, std::nullopt },
        ContentTickCase { "not a number", nan, 50, 0, 100, std::nullopt },
        ContentTickCase { "trim moves into the content", 80, 200, 30, 100, 10.0 },
        ContentTickCase { "content restarts mid-layer", 100, 200, 0, 100, 0.0 },
        ContentTickCase { "last tick shows the content's end", 200, 200, 0, 100, 100.0 },
        // A split's second half: it must hold the last frame at its end, not flash the first.
        ContentTickCase { "trimmed layer ends on the content's end", 150, 150, 150, 300, 300.0 },
        ContentTickCase { "trimmed loop point mid-layer restarts", 100, 200, 100, 100, 0.0 },
        ContentTickCase { "trimmed last tick shows the end", 200, 200, 100, 100, 100.0 },
        ContentTickCase { "fractional tick loops", 130.5, 200, 0, 100, 30.5 },
        ContentTickCase { "still ignores the trim", 40, 100, 25, 0, 40.0 },
        ContentTickCase { "still at its last tick", 100, 100, 25, 0, 100.0 },
        ContentTickCase { "zero-length layer at its only tick", 0, 0, 0, 100, 0.0 }),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

} // namespace
