#pragma once

#include <SequentialVideoReader/PixelBufferProvider.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace record {

// A video layer's frames during a write, decoded on a thread of their own ahead of the requests, so decoding
// overlaps with building and drawing the frames before. Requests come in increasing time at a steady step (one
// movie frame in element ticks); the next `depth` times on that step are read ahead. A request off that rhythm
// (a loop point, a trimmed start) is read on the caller's thread once the read in progress has ended, and the
// reads ahead start again from it.
class ReadAheadProvider final : public sequential_video_reader::PixelBufferProvider {
public:
    ReadAheadProvider(std::shared_ptr<sequential_video_reader::PixelBufferProvider> source, int depth);
    // Waits for the read in progress, then ends the thread.
    ~ReadAheadProvider() override;
    ReadAheadProvider(const ReadAheadProvider&) = delete;
    ReadAheadProvider& operator=(const ReadAheadProvider&) = delete;

    [[nodiscard]] std::shared_ptr<const platform::gpu::PixelBuffer> pixelBuffer(double forTime) override;

private:
    using Read = std::pair<double, std::shared_ptr<const platform::gpu::PixelBuffer>>;

    void run();
    // With the lock held: the times after `time` on the step that are neither read nor being read.
    void planAfter(double time);
    [[nodiscard]] std::optional<Read> takeReady(double time);

    std::shared_ptr<sequential_video_reader::PixelBufferProvider> source_;
    const int depth_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<double> planned_; // increasing
    std::deque<Read> ready_; // increasing
    std::optional<double> reading_; // the time the thread is reading now
    std::optional<Read> lastServed_;
    std::optional<double> lastRequest_;
    double step_ = 0;
    // Raised when the reads ahead are dropped, so that a read ending afterwards is not kept.
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace record
