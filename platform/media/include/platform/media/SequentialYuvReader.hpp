#pragma once

#include "platform/media/YuvPlanes.hpp"

#include <QSize>

#include <filesystem>
#include <memory>

namespace platform::media {

namespace detail {
class FrameCursor;
}

// A decoded picture in its 8-bit 4:2:0 (or 4:4:4) planes, as the decoder made it (no conversion); the planes stay valid as
// long as the picture is held.
struct YuvPicture {
    double time = 0; // presentation time in seconds from the start of the stream
    YuvPlanes planes;
    std::shared_ptr<const void> owner; // the decoded frame the planes belong to
};

// Reads a movie's decoded pictures for increasing times, like SequentialFrameReader, but hands on the decoder's
// own planes: for writing a picture nothing changes into a movie without a round trip through RGB. The planes'
// matrix and range are the frame's colour tags, or the convention for untagged frames that preview and export
// share. Not thread-safe.
class SequentialYuvReader {
public:
    // Throws MediaException like VideoDecoder. `decodeThreads`: the decoder's frame threads, 0 for one per core;
    // each holds pictures of its own, so a reader consumed no faster than an encoder writes needs few.
    explicit SequentialYuvReader(const std::filesystem::path& path, int decodeThreads = 0);
    ~SequentialYuvReader();
    SequentialYuvReader(const SequentialYuvReader&) = delete;
    SequentialYuvReader& operator=(const SequentialYuvReader&) = delete;

    [[nodiscard]] QSize naturalSize() const;

    // The picture shown at `time` (the latest at or before it; after the last, the last); null before the first
    // or for a stream without decodable frames. The same picture is returned while the time stays within it.
    // Throws MediaException(unsupportedCodec) for a frame that is neither 8-bit 4:2:0 nor 8-bit 4:4:4.
    std::shared_ptr<const YuvPicture> picture(double time);

private:
    std::unique_ptr<detail::FrameCursor> cursor_;
    std::shared_ptr<const YuvPicture> current_;
};

} // namespace platform::media
