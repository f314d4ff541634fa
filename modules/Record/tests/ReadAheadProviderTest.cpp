// A video layer's frames read ahead on their own thread: every request gets the frame for its own time, whatever
// the rhythm of the requests, and the frames after the last request are read before they are asked for.
#include "ReadAheadProvider.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using platform::gpu::PixelBuffer;
using record::ReadAheadProvider;

// Hands out a new buffer per read and remembers which time it was read for.
class RecordingSource final : public sequential_video_reader::PixelBufferProvider {
public:
    std::shared_ptr<const PixelBuffer> pixelBuffer(double forTime) override
    {
        const std::lock_guard lock(mutex_);
        reads_.push_back(forTime);
        changed_.notify_all();
        if (failingTime && *failingTime == forTime) {
            throw std::runtime_error("undecodable frame");
        }
        auto buffer = PixelBuffer::create(1, 1, platform::gpu::PixelBufferFormat::bgra32);
        timeOf_[buffer.get()] = forTime;
        kept_.push_back(buffer);
        return buffer;
    }

    double timeOf(const std::shared_ptr<const PixelBuffer>& buffer)
    {
        const std::lock_guard lock(mutex_);
        return timeOf_.at(buffer.get());
    }

    bool waitForRead(double time)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30),
            [&] { return std::find(reads_.begin(), reads_.end(), time) != reads_.end(); });
    }

    std::vector<double> reads()
    {
        const std::lock_guard lock(mutex_);
        return reads_;
    }

    std::optional<double> failingTime;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<double> reads_;
    std::map<const PixelBuffer*, double> timeOf_;
    std::vector<std::shared_ptr<PixelBuffer>> kept_;
};

TEST(ReadAheadProviderTest, EveryRequestGetsTheFrameOfItsOwnTime)
{
    const struct {
        const char* name;
        std::vector<double> requests;
    } cases[] = {
        { "steady", { 0, 2, 4, 6, 8, 10, 12, 14 } },
        { "loop point", { 0, 2, 4, 6, 0, 2, 4, 6 } },
        { "jump ahead", { 0, 2, 4, 20, 22, 24 } },
        { "last frame held", { 0, 2, 4, 4, 4, 4 } },
        { "step changes", { 0, 2, 4, 5, 6, 7, 10 } },
        { "fractional step", { 3.5, 5, 6.5, 8, 9.5 } },
    };
    for (const auto& c : cases) {
        auto source = std::make_shared<RecordingSource>();
        ReadAheadProvider provider(source, 3);
        for (const double time : c.requests) {
            const auto buffer = provider.pixelBuffer(time);
            ASSERT_TRUE(buffer) << c.name << " at " << time;
            EXPECT_DOUBLE_EQ(source->timeOf(buffer), time) << c.name;
        }
    }
}

TEST(ReadAheadProviderTest, ReadsTheNextFramesBeforeTheyAreAskedFor)
{
    auto source = std::make_shared<RecordingSource>();
    ReadAheadProvider provider(source, 3);
    (void)provider.pixelBuffer(0);
    (void)provider.pixelBuffer(2);
    EXPECT_TRUE(source->waitForRead(8)); // 4, 6 and 8 without being asked
    const auto before = source->reads().size();
    EXPECT_DOUBLE_EQ(source->timeOf(provider.pixelBuffer(4)), 4);
    EXPECT_TRUE(source->waitForRead(10));
    // 4 was not read again; only 10 was added to the reads ahead.
    const auto reads = source->reads();
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 4.0), 1);
    EXPECT_EQ(reads.size(), before + 1);
}

TEST(ReadAheadProviderTest, AFrameThatCannotBeReadFailsItsOwnRequestOnly)
{
    auto source = std::make_shared<RecordingSource>();
    source->failingTime = 4;
    ReadAheadProvider provider(source, 3);
    (void)provider.pixelBuffer(0);
    (void)provider.pixelBuffer(2);
    EXPECT_THROW((void)provider.pixelBuffer(4), std::runtime_error);
    EXPECT_DOUBLE_EQ(source->timeOf(provider.pixelBuffer(6)), 6);
    EXPECT_DOUBLE_EQ(source->timeOf(provider.pixelBuffer(8)), 8);
}

} // namespace
