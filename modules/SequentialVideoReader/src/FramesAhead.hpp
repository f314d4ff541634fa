#pragma once

#include <platform/media/SequentialFrameReader.hpp>
#include <platform/media/VideoFrame.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace sequential_video_reader {

// A clip's frames decoded and made BGRA on a thread of their own, a few frames ahead of the requests, so that a
// player asking on the GUI thread finds the frame ready instead of decoding and converting it there. The frame for
// a time is the one SequentialFrameReader::frame gives; a request waits only for a frame not read yet. The first
// request, one going back and one far ahead are read on the caller's thread (a seek), and reading ahead goes on
// from there.
class FramesAhead {
public:
    FramesAhead(std::unique_ptr<platform::media::SequentialFrameReader> reader, int depth);
    // Waits for the frame being read, then ends the thread.
    ~FramesAhead();
    FramesAhead(const FramesAhead&) = delete;
    FramesAhead& operator=(const FramesAhead&) = delete;

    // Throws the reader's errors, also those met reading ahead once their frame is asked for.
    std::optional<platform::media::VideoFrame> frame(double seconds);

private:
    void run();
    std::optional<platform::media::VideoFrame> readHere(double seconds, std::unique_lock<std::mutex>& lock);

    std::unique_ptr<platform::media::SequentialFrameReader> reader_;
    const std::size_t depth_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<platform::media::VideoFrame> current_;
    std::deque<platform::media::VideoFrame> ahead_; // the frames after current_, in order
    std::exception_ptr failure_; // reading the frame after ahead_ failed
    bool ended_ = false; // no frame follows ahead_
    bool positioned_ = false; // the caller has read once: the thread may read on
    bool reading_ = false; // the thread is reading
    bool callerReads_ = false;
    std::uint64_t generation_ = 0; // raised when the frames ahead are dropped, so a read ending later is not kept
    std::optional<double> lastRequest_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace sequential_video_reader
