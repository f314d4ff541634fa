#pragma once

#include <Common/Cancellation.hpp>
#include <Model/Composition.hpp>
#include <SequentialVideoReader/SequentialVideoReader.hpp>

#include <platform/async/Promise.hpp>
#include <platform/media/MovieWriter.hpp>

#include <QSize>

#include <filesystem>
#include <functional>
#include <memory>

namespace record {

struct OfflineMovieSettings {
    std::filesystem::path outputPath;
    platform::media::MovieContainer container = platform::media::MovieContainer::mov;
    platform::media::VideoCodec codec = platform::media::VideoCodec::h264;
    // The movie's pixel size; the composition's canvas is scaled to fill it.
    QSize size;
    int framesPerSecond = 30;
    int crf = 20;
    std::string preset = "medium";
    // Frames drawn and read back while the next ones are built: two keep the render thread and the encoder
    // busy; each more holds a target-sized read-back and the textures drawn into it.
    int framesInFlight = 2;
};

// Writes a composition without a camera as a movie: every frame (30 a second) is built from the composition at
// its tick on the main thread, drawn and read back on the render thread, and handed with the mixed sound of the
// video layers to the movie writer, which converts and encodes on its own threads. Video layers read their
// frames in order from sequential readers while it writes; everything else is loaded ahead of the playhead on
// the main queue, where the store lives. A frame the writer cannot take is retried, then dropped. A bottom video
// layer that nothing changes is not drawn: its decoded samples go under the drawing into the movie, which takes
// its matrix (BT.709 or BT.601), so that it loses nothing on the way.
class OfflineMovieWriter {
public:
    // Progress in 0...1: the tick written over the composition's duration, reported on the main queue.
    using ProgressHandler = std::function<void(double)>;

    OfflineMovieWriter(model::Composition composition, OfflineMovieSettings settings,
        sequential_video_reader::VideoAssetLocator locate);
    ~OfflineMovieWriter();
    OfflineMovieWriter(const OfflineMovieWriter&) = delete;
    OfflineMovieWriter& operator=(const OfflineMovieWriter&) = delete;

    // Fulfilled with the movie's path; rejected with RecordError::canceled when cancelled (no file is left),
    // with the media layer's error when writing fails (no file is left either).
    platform::async::Promise<std::filesystem::path> write(
        std::shared_ptr<common::Canceler> canceler, ProgressHandler progress = {});

    [[nodiscard]] int droppedFrameCount() const;

    struct Session;

private:
    std::shared_ptr<Session> session_;
};

} // namespace record
