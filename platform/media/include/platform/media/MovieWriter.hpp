#pragma once

#include <platform/gpu/PixelBuffer.hpp>
#include <platform/gpu/PixelBufferPool.hpp>

#include "platform/media/YuvPlanes.hpp"

#include <QSize>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform::media {

enum class VideoCodec {
    h264, // libx264, 4:2:0
    hevc, // libx265, 4:2:0, tagged hvc1
    prores4444, // 4:4:4 with a 16-bit alpha plane; .mov only
};

enum class MovieContainer { mov, mp4 };

struct AudioTrackSettings {
    int sampleRate = 44100;
    int channelCount = 2;
    int bitRate = 128000; // AAC
};

struct MovieWriterSettings {
    std::filesystem::path outputPath;
    MovieContainer container = MovieContainer::mov;
    VideoCodec codec = VideoCodec::h264;
    QSize size;
    int frameRate = 30;
    int crf = 20; // quality of H.264 and HEVC
    std::string preset = "medium"; // speed preset of H.264 and HEVC
    // The matrix H.264 and HEVC samples are written in (video range), and the movie's colour tags: BT.709 or BT.601.
    YuvMatrix matrix = YuvMatrix::bt709;
    std::optional<AudioTrackSettings> audio;
    int videoQueueCapacity = 8; // frames that may wait for the encoder before appends are refused
    // The encoder's threads; 0 leaves them to the encoder (libx264 takes one and a half a core, each holding
    // frames of its own).
    int encoderThreads = 0;
};

// Writes a movie from BGRA frames, RGBA rows or YUV planes and interleaved float samples. Colour conversion and encoding run on the
// writer's own threads (one for video, one for audio); appends only queue. The movie is written under a hidden
// temporary name beside the output and renamed when finished, so a failed or cancelled write leaves no file.
class MovieWriter {
public:
    // Throws MediaException: invalidDimensions, unsupportedCodec (no encoder, or ProRes in .mp4), writeFailed.
    explicit MovieWriter(MovieWriterSettings settings);
    // Cancels a writer that was not finished.
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    [[nodiscard]] const MovieWriterSettings& settings() const;
    // Buffers of the movie's size to render frames into; they return to the pool when the writer is done.
    [[nodiscard]] const std::shared_ptr<gpu::PixelBufferPool>& pixelBufferPool() const;

    [[nodiscard]] bool isReadyForMoreVideo() const;
    // Queues a frame shown from `time` seconds on. False when the queue is full: the frame is not taken. Frames
    // must come in increasing time; one that does not is refused (false). Throws MediaException(invalidState)
    // after finish or cancel, or the encoder's error once encoding has failed.
    bool appendVideoFrame(std::shared_ptr<const gpu::PixelBuffer> frame, double time);
    // A frame the writer cannot take yet goes in as soon as there is room, if that comes within what `attempts`
    // tries `interval` apart would take; false when it was dropped, at once for a frame out of order.
    bool appendVideoFrameRetrying(std::shared_ptr<const gpu::PixelBuffer> frame, double time, int attempts = 20,
        std::chrono::milliseconds interval = std::chrono::milliseconds(5));
    // The same for a frame of RGBA rows (row 0 at the top, `bytesPerRow` apart, read only during the call), such
    // as a read-back: once the writer has room it is converted into the encoder's format on the calling thread,
    // over the cores, so conversion overlaps with encoding the frames before and no BGRA copy is made. Throws
    // MediaException(invalidDimensions) for rows shorter than the movie's width.
    bool appendRGBAVideoFrameRetrying(const std::byte* rgba, int bytesPerRow, double time, int attempts = 20,
        std::chrono::milliseconds interval = std::chrono::milliseconds(5));
    // The same for a picture of 8-bit 4:2:0 YUV planes of the movie's size, such as a decoded frame. Planes of the
    // encoder's own layout (4:2:0, BT.709, video range) are copied as they are; others are converted exactly on
    // the calling thread. Throws MediaException(invalidDimensions) for planes of another size or short rows.
    bool appendYuvVideoFrameRetrying(const YuvPlanes& planes, double time, int attempts = 20,
        std::chrono::milliseconds interval = std::chrono::milliseconds(5));
    // The same for premultiplied RGBA rows laid over a picture of 8-bit 4:2:0 YUV planes of the movie's size and
    // matrix (video range), blended in YUV on the calling thread over the cores: where the rows are transparent
    // the picture's samples are written unchanged. Throws MediaException(invalidDimensions) for rows or planes
    // that do not match the movie, MediaException(invalidState) for planes in another matrix or range, or when
    // the movie is not written in 4:2:0.
    bool appendRGBAOverYuvVideoFrameRetrying(const std::byte* rgba, int bytesPerRow, const YuvPlanes& below,
        double time, int attempts = 20, std::chrono::milliseconds interval = std::chrono::milliseconds(5));
    // Queues interleaved samples (channel count of the audio settings), continuing the track without gaps.
    // Throws MediaException(invalidState) when the movie has no audio track or after finish or cancel.
    void appendAudioSamples(const float* interleaved, int frameCount);

    [[nodiscard]] int droppedFrameCount() const;
    [[nodiscard]] int writtenFrameCount() const;

    // Drains the encoders, completes the file and moves it to the output path, which it returns. On failure the
    // partial file is removed and the error thrown (MediaException encodeFailed or writeFailed).
    std::filesystem::path finish();
    // Stops encoding and removes the partial file. Safe to call more than once.
    void cancel();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::media
