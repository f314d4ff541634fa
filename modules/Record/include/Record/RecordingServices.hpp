#pragma once

#include <Record/RecordingClosing.hpp>

#include <SequentialVideoReader/SequentialVideoReader.hpp>

#include <platform/async/Queue.hpp>
#include <platform/reactive/Scheduler.hpp>

#include <filesystem>
#include <functional>
#include <optional>

namespace camera {
class Camera;
}

namespace record {

// What a recording takes from the application: where the movies of video layers are, the camera, the clock of
// its countdowns and frame timers, where alerts go, where files are written and where GIFs are encoded.
struct RecordingServices {
    sequential_video_reader::VideoAssetLocator locateVideo;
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
};

} // namespace record
