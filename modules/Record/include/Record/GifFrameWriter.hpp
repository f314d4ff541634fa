#pragma once

#include <platform/async/Promise.hpp>
#include <platform/async/Queue.hpp>
#include <platform/gpu/PixelBuffer.hpp>
#include <platform/media/GifWriter.hpp>

#include <filesystem>
#include <memory>
#include <optional>

namespace record {

enum class GifWriterStatus { finished, tooSlow, canceled };

// A GIF written frame by frame on a queue of its own, so that the main thread only hands frames over.
class GifFrameWriter {
public:
    // Throws GifException(createImageFailed) when the file cannot be started. Frames are encoded on `queue`, or on
    // a queue of the writer's own.
    explicit GifFrameWriter(platform::media::GifWriterSettings settings,
        std::optional<platform::async::SerialQueue> queue = std::nullopt);
    ~GifFrameWriter();
    GifFrameWriter(const GifFrameWriter&) = delete;
    GifFrameWriter& operator=(const GifFrameWriter&) = delete;

    [[nodiscard]] const platform::media::GifWriterSettings& settings() const;
    // The frames of one second at the GIF's delay: more than this waiting means the encoder falls behind.
    [[nodiscard]] int framesPerSecond() const;
    void append(std::shared_ptr<const platform::gpu::PixelBuffer> frame);
    // Frames handed over and not yet encoded.
    [[nodiscard]] int waitingFrameCount() const;
    [[nodiscard]] int appendedFrameCount() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    friend platform::async::Promise<std::filesystem::path> finishGifWriter(
        const std::shared_ptr<GifFrameWriter>& writer, GifWriterStatus status);
};

// Ends the GIF: finished completes the file and gives its path (GifError::finalizeImageFailed when that fails);
// tooSlow and canceled drop the frames, leave no file and reject with compilerTooSlow or canceled. Settles on the
// main queue.
platform::async::Promise<std::filesystem::path> finishGifWriter(
    const std::shared_ptr<GifFrameWriter>& writer, GifWriterStatus status);

} // namespace record
