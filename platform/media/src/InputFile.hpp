#pragma once

#include "FfmpegHandles.hpp"
#include "ResourceInput.hpp"

#include <chrono>
#include <filesystem>
#include <memory>

namespace platform::media::detail {

// An opened container. Every blocking read runs under a deadline (the interrupt callback aborts the read
// once it passes), so a hostile or endless input ends in an error instead of a hang.
class InputFile {
public:
    // A regular file, or a compiled-in resource (":/..."). Throws MediaException: fileNotFound for anything else,
    // notMedia when no demuxer reads it, timedOut when probing outlives the deadline.
    explicit InputFile(const std::filesystem::path& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    [[nodiscard]] AVFormatContext* context() const { return context_; }
    // The stream index of the best stream of the type, or -1. For video a colour track is chosen over an alpha
    // track beside it.
    [[nodiscard]] int bestStream(AVMediaType type) const;
    // The alpha track paired with the video stream in an ISO media file (AVIF keeps alpha as a second, one-plane
    // track of the same size), or -1.
    [[nodiscard]] int alphaStream(int videoStream) const;

    // Restarts the deadline for the next reads.
    void armDeadline(std::chrono::milliseconds limit = defaultReadLimit);
    [[nodiscard]] bool deadlinePassed() const;

    // Reads the next packet; false at the end of the file or on a read error. Throws timedOut when the
    // deadline passed.
    bool readPacket(AVPacket& packet);

    static constexpr std::chrono::milliseconds defaultReadLimit { 10000 };

private:
    static int interrupt(void* opaque);

    std::unique_ptr<ResourceInput> resource_; // outlives the demuxer, which reads through it
    AVFormatContext* context_ = nullptr;
    std::chrono::steady_clock::time_point deadline_;
};

// Seconds from the file's start to the end of its last packet, read from the packets themselves: for files whose
// header names no duration (Matroska written as a stream, as browsers record). Reads the last megabyte, or the
// whole file when those hold no timestamp; 0 when no packet has one.
double measuredDuration(const std::filesystem::path& path);

// A decoder for one stream, with `videoThreads` frame threads for video (0: one per core). Each frame thread
// holds frames of its own, so a reader that need not decode faster than something else consumes asks for few.
CodecContextPtr openDecoder(const AVStream& stream, int videoThreads = 0);

// Largest frame side accepted from a header; beyond it the file is treated as hostile.
constexpr int maximumFrameSide = 16384;

// Seconds of a timestamp in the stream's time base, measured from the stream's start.
double streamSeconds(const AVStream& stream, int64_t timestamp);
// The last tick in the stream's time base at or before seconds measured from the stream's start.
int64_t streamTimestamp(const AVStream& stream, double seconds);

} // namespace platform::media::detail
