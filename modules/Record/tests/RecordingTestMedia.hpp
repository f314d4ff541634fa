#pragma once

#include <Record/RecordingServices.hpp>

#include <Camera/Camera.hpp>
#include <ProjectSettings/CameraDevices.hpp>
#include <Worker/CameraElementWorker.hpp>
#include <Worker/VideoElementWorker.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/CaptureSource.hpp>
#include <platform/media/GifWriter.hpp>
#include <platform/media/MixedAudioReader.hpp>
#include <platform/media/MovieWriter.hpp>

#include <ComposedElementTestSupport.hpp>
#include <MediaTestClips.hpp>

#include <QImage>
#include <QString>
#include <QUuid>

#include <cmath>
#include <filesystem>
#include <memory>

namespace record::testing {

// A clip of `seconds` at 30 frames a second, red for its first half and blue after, with a 440 Hz tone.
// Every video layer's movie is `movie` (none: no movie is found).
inline record::VideoLocation fixedVideoLocation(std::optional<std::filesystem::path> movie)
{
    return [movie](const model::Composition&) {
        return platform::async::Promise<sequential_video_reader::VideoAssetLocator>::resolved(
            [movie](const model::VideoElement&) { return movie; });
    };
}

inline std::filesystem::path writeRedThenBlueClip(const QString& folder, QSize size = { 96, 64 }, double seconds = 3)
{
    return media_test::writeRedThenBlueClip((folder + "/redThenBlue.mov").toStdString(), size, seconds);
}

// A looping GIF of `frames` frames, each a different grey, at 100 x 56 or 56 x 100.
inline std::filesystem::path writeGif(const QString& folder, int frames, QSize size = { 100, 56 })
{
    platform::media::GifWriterSettings settings;
    settings.outputPath = (folder + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".gif").toStdString();
    settings.size = size;
    settings.frameDelayCentiseconds = 10;
    platform::media::GifWriter writer(settings);
    for (int frame = 0; frame < frames; ++frame) {
        auto buffer
            = platform::gpu::PixelBuffer::create(size.width(), size.height(), platform::gpu::PixelBufferFormat::bgra32);
        QImage image(reinterpret_cast<uchar*>(buffer->baseAddress()), size.width(), size.height(),
            static_cast<qsizetype>(buffer->bytesPerRow()), QImage::Format_ARGB32);
        image.fill(QColor(40 * frame, 120, 200 - 40 * frame));
        writer.appendFrame(*buffer);
    }
    return writer.finish();
}

// RMS of the first channel of a movie's sound over [from, to) seconds.
inline double loudness(const std::filesystem::path& movie, double duration, double from, double to)
{
    platform::media::AudioMixTrack track;
    track.path = movie;
    track.duration = duration;
    platform::media::MixedAudioReader reader({ track }, platform::media::SampleLayout::interleaved);
    const auto first = static_cast<std::int64_t>(from * platform::media::MixedAudioReader::sampleRate);
    const auto last = static_cast<std::int64_t>(to * platform::media::MixedAudioReader::sampleRate);
    double sum = 0;
    std::int64_t counted = 0;
    std::int64_t position = 0;
    for (auto block = reader.read(4096); block.frameCount > 0 && position < last; block = reader.read(4096)) {
        for (int i = 0; i < block.frameCount; ++i, ++position) {
            if (position >= first && position < last) {
                const double sample = block.samples[static_cast<std::size_t>(2 * i)];
                sum += sample * sample;
                ++counted;
            }
        }
    }
    return counted == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(counted));
}

class FixedVideo final : public worker::StoredVideoSource {
public:
    explicit FixedVideo(std::filesystem::path moviePath)
        : path(std::move(moviePath))
    {
    }
    platform::async::Promise<std::filesystem::path> loadVideoAsset(const model::VideoElement&) override
    {
        return platform::async::Promise<std::filesystem::path>::resolved(path);
    }
    std::filesystem::path path;
};

// A layer from tick 0 showing `element` for `duration` ticks over the whole 96 x 64 canvas.
inline model::ComposedElement fullCanvasLayer(
    model::ComposableElementWrapper element, std::int64_t duration, std::shared_ptr<model::Worker> worker)
{
    return model::ComposedElement(1, std::nullopt, std::nullopt, std::move(element), QUuid::createUuid(), false, 0,
        nullptr, nullptr, std::make_shared<model::testing::StillMotion<>>(duration), 0, std::nullopt, 0,
        std::move(worker));
}

// A camera over a synthetic source that the test drives frame by frame, or that delivers on a thread of its own
// at 30 frames a second of the host's clock once open when it is not `manual`.
struct SyntheticCamera {
    explicit SyntheticCamera(bool manual = true)
    {
        auto made = std::make_unique<platform::media::SyntheticCaptureSource>(
            platform::media::SyntheticCaptureSource::defaultDevices(), manual);
        source = made.get();
        devices.discover(*made);
        camera = std::make_unique<camera::Camera>(std::move(made), devices);
    }

    // Opens the camera at that position and waits for its first frame.
    bool open(model::CameraPosition position)
    {
        bool sized = false;
        camera->configureSession(camera->captureDevice(model::CameraDevice::wideAngleCamera, position)).then([&] {
            sized = true;
        });
        source->emitFrame(0);
        return platform::async::MainQueue::runUntil([&] { return sized; }, std::chrono::seconds(30));
    }

    platform::media::SyntheticCaptureSource* source = nullptr;
    project_settings::CameraDevices devices;
    std::unique_ptr<camera::Camera> camera;
};

} // namespace record::testing
