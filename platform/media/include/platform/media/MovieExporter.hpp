#pragma once

#include <platform/media/MediaComposition.hpp>
#include <platform/media/MovieWriter.hpp>

#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::media {

enum class ExportStatus { waiting, exporting, completed, failed, cancelled };

// Writes a composition into a movie file: the picture of its first video track and the sound of its audio tracks
// mixed at the audio mix's volumes, as AAC. The picture is copied packet for packet when its single source
// already has the asked codec and plays from its start; otherwise it is decoded and encoded again with the movie
// writer's settings. The file appears only once complete; a failed or cancelled export leaves nothing.
class MovieExporter {
public:
    explicit MovieExporter(MutableComposition composition);
    // Cancels a running export and waits for it.
    ~MovieExporter();
    MovieExporter(const MovieExporter&) = delete;
    MovieExporter& operator=(const MovieExporter&) = delete;

    // Set before the export starts.
    void setOutputPath(std::filesystem::path path) { outputPath_ = std::move(path); }
    void setContainer(MovieContainer container) { container_ = container; }
    void setVideoCodec(VideoCodec codec) { codec_ = codec; }
    void setAudioMix(AudioMix mix) { audioMix_ = std::move(mix); }
    [[nodiscard]] const std::filesystem::path& outputPath() const { return outputPath_; }

    // Whether the picture of `composition` would be copied into `codec` rather than encoded again.
    [[nodiscard]] static bool canCopyPicture(const MutableComposition& composition, VideoCodec codec);

    // Runs the export on a thread of its own and calls `completion` there when it has ended, whatever the outcome.
    // Only once per exporter.
    void exportAsynchronously(std::function<void()> completion);
    // Stops the export; its status becomes cancelled unless it had already ended.
    void cancelExport();

    // 0 to 1; safe to poll from any thread.
    [[nodiscard]] float progress() const { return progress_.load(); }
    [[nodiscard]] ExportStatus status() const { return status_.load(); }
    // Why it failed or was cancelled (a MediaException); none otherwise.
    [[nodiscard]] std::exception_ptr error() const;

private:
    void run();
    void copyPicture();
    void encodePicture();
    void checkCancelled() const;

    MutableComposition composition_;
    std::filesystem::path outputPath_;
    MovieContainer container_ = MovieContainer::mov;
    VideoCodec codec_ = VideoCodec::h264;
    AudioMix audioMix_;
    std::atomic<float> progress_ { 0 };
    std::atomic<ExportStatus> status_ { ExportStatus::waiting };
    std::atomic<bool> cancelRequested_ { false };
    mutable std::mutex errorMutex_;
    std::exception_ptr error_;
    std::function<void()> completion_;
    std::thread thread_;
};

} // namespace platform::media
