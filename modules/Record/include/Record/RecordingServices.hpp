#pragma once

#include <Record/RecordingClosing.hpp>

#include <Model/Composition.hpp>
#include <SequentialVideoReader/SequentialVideoReader.hpp>

#include <platform/async/Promise.hpp>
#include <platform/async/Queue.hpp>
#include <platform/reactive/Scheduler.hpp>

#include <filesystem>
#include <functional>
#include <optional>

namespace camera {
class Camera;
}

namespace record {

// The movie files of a composition's video layers (nested ones too), found before a recording reads them; rejected
// with the reason a movie cannot be found.
using VideoLocation
    = std::function<platform::async::Promise<sequential_video_reader::VideoAssetLocator>(const model::Composition&)>;

// What a recording takes from the application: where the movies of video layers are, the camera, the clock of
// its countdowns and frame timers, where alerts go, where files are written and where GIFs are encoded.
class RecordingServices {
public:
    // Every recording may meet a video layer, so there are no services without a way to its movie: throws
    // std::invalid_argument for an empty `locateVideos`.
    explicit RecordingServices(VideoLocation locateVideos);

    [[nodiscard]] const VideoLocation& locateVideos() const { return locateVideos_; }

    // Null: the application's camera.
    camera::Camera* camera = nullptr;
    platform::reactive::Scheduler* scheduler = &platform::reactive::MainScheduler::instance();
    AlertPresenter presentAlert = keyWindowAlertPresenter();
    // Empty: the application's temporary folder.
    std::filesystem::path temporaryFolder;
    // Where a GIF's frames are encoded; none: a queue of the GIF's own.
    std::optional<platform::async::SerialQueue> gifEncoderQueue;

    [[nodiscard]] camera::Camera& cameraDevice() const;
    // "<UUID>.<extension>" in the temporary folder.
    [[nodiscard]] std::filesystem::path newTemporaryFile(const char* extension) const;

private:
    VideoLocation locateVideos_;
};

} // namespace record
