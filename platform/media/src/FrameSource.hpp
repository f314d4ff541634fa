#pragma once

#include "FfmpegHandles.hpp"
#include "InputFile.hpp"
#include "PictureConverter.hpp"
#include "platform/media/VideoFrame.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <tuple>

#include <platform/gpu/PixelBufferPool.hpp>

namespace platform::media::detail {

// The video track of a file as a stream of raw decoded frames in presentation order, with key-frame seeking and
// conversion of a chosen frame to BGRA. Corrupt packets are skipped; the stream then ends early. A frame without a
// timestamp follows the frame before it. Where the file pairs an alpha track with the picture, each frame takes
// the alpha frame of its time as its alpha plane.
class FrameSource {
public:
    // `decodeThreads` as openDecoder's video threads (0: one per core).
    FrameSource(const std::filesystem::path& path, QSize maximumSize, int decodeThreads = 0);
    // The frames of one chosen video stream, without an alpha track of their own.
    FrameSource(const std::filesystem::path& path, QSize maximumSize, int decodeThreads, int streamIndex);

    [[nodiscard]] QSize naturalSize() const { return naturalSize_; }
    [[nodiscard]] QSize outputSize() const { return outputSize_; }
    [[nodiscard]] double duration() const { return duration_; }
    [[nodiscard]] double frameRate() const { return frameRate_; }

    // The next frame, or null at the end of the stream. A frame put back comes first.
    FramePtr next();
    void putBack(FramePtr frame);
    // Positions the stream at a key frame so that the next frame is at or before `seconds` (or is the first frame
    // of the stream); the next frames follow from there.
    void seek(double seconds);

    // The frame at `seconds` (within a rounding), reading on or seeking back; null when there is none.
    FramePtr frameAt(double seconds);

    [[nodiscard]] double seconds(const AVFrame& frame) const;
    // The frame in BGRA at the output size, or box-reduced from it `reduction` (2 or 4) times each way where the
    // frame is not scaled and its layout has reduced rows (YuvToBgraRows).
    VideoFrame convert(const AVFrame& frame, int reduction = 1);

private:
    // Opens the file and the decoder of its video track, reading from the start.
    void open();
    // Positions the demuxer at the key frame at or before `seconds`, or at the start.
    void positionAt(double seconds);
    void rewind();
    bool receive(AVFrame& frame);
    void stampMissingTime(AVFrame& frame);
    void attachAlpha(AVFrame& frame);
    [[nodiscard]] int64_t frameTicks(const AVFrame& frame) const;

    // The timestamp and duration, in the stream's time base, of the last frame taken from the decoder.
    struct Stamp {
        int64_t timestamp = 0;
        int64_t duration = 0;
    };

    std::filesystem::path path_;
    std::optional<int> chosenStream_;
    int decodeThreads_ = 0;
    std::unique_ptr<InputFile> input_;
    int streamIndex_ = -1;
    const AVStream* stream_ = nullptr;
    CodecContextPtr decoder_;
    std::unique_ptr<PictureConverter> converter_;
    // What the converter was made for (format, size, matrix, range, output size), so it is made once.
    std::tuple<int, QSize, int, bool, QSize, int> converterKey_ { -1, {}, 0, false, {}, 1 };
    std::unique_ptr<gpu::PixelBufferPool> pool_; // output frames, recycled once their holders let go
    PacketPtr packet_;
    FramePtr pending_;
    bool flushed_ = false; // the decoder has been told that no more packets come
    std::optional<Stamp> previous_;
    std::unique_ptr<FrameSource> alpha_; // the frames of the paired alpha track
    QSize naturalSize_;
    QSize outputSize_;
    double duration_ = 0;
    double frameRate_ = 0;
};

// The matrix and range a decoded frame's samples are in: its colour tags, or for an untagged frame BT.709 from 720
// rows up and BT.601 below, in the video range unless tagged full. Preview and export read every frame this way.
YuvColour yuvColour(const AVFrame& frame);

// The planes of a decoded 8-bit 4:2:0 frame (with its matrix and range as above), borrowed from it; none for
// frames of other layouts.
std::optional<YuvPlanes> yuv420Planes(const AVFrame& frame);
// The same for 8-bit 4:4:4 frames as well (`fullChroma` planes).
std::optional<YuvPlanes> yuv420Or444Planes(const AVFrame& frame);

} // namespace platform::media::detail
