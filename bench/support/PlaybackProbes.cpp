#include "PlaybackProbes.hpp"

#include <platform/gpu/PixelBuffer.hpp>
#include <platform/media/HostClock.hpp>
#include <platform/media/MovieWriter.hpp>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace bench_support {

namespace {

constexpr int sampleRate = 44100;

} // namespace

std::filesystem::path writeKeyedMovie(const QString& path, QSize size, QColor colour, int seconds)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = path.toStdString();
    settings.size = size;
    settings.crf = 23;
    settings.preset = "ultrafast";
    settings.audio = platform::media::AudioTrackSettings {};
    platform::media::MovieWriter writer(settings);
    const int frames = seconds * 30;
    for (int frame = 0; frame < frames; ++frame) {
        auto buffer
            = platform::gpu::PixelBuffer::create(size.width(), size.height(), platform::gpu::PixelBufferFormat::bgra32);
        QImage picture(reinterpret_cast<uchar*>(buffer->baseAddress()), size.width(), size.height(),
            static_cast<qsizetype>(buffer->bytesPerRow()), QImage::Format_ARGB32);
        picture.fill(colour.darker(100 + frame % 60));
        const int band = size.height() / 3;
        for (int y = band; y < band * 2; ++y) {
            std::fill_n(reinterpret_cast<QRgb*>(picture.scanLine(y)), picture.width(), qRgb(0, 255, 0));
        }
        writer.appendVideoFrameRetrying(std::move(buffer), frame / 30.0, 400);
    }
    std::vector<float> tone(static_cast<std::size_t>(sampleRate * seconds) * 2);
    for (std::size_t i = 0; i < tone.size() / 2; ++i) {
        const auto sample
            = 0.3F * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / sampleRate));
        tone[2 * i] = sample;
        tone[2 * i + 1] = sample;
    }
    writer.appendAudioSamples(tone.data(), static_cast<int>(tone.size() / 2));
    return writer.finish();
}

CountingDisplayLink::CountingDisplayLink(
    std::function<void()> beforeFrame, std::function<void()> afterFrame, int framesPerSecond)
    : beforeFrame_(std::move(beforeFrame))
    , afterFrame_(std::move(afterFrame))
    , fixedRate_(framesPerSecond)
{
    if (fixedRate_ > 0) {
        link_.setPreferredFramesPerSecond(fixedRate_);
    }
}

void CountingDisplayLink::setCallback(Callback callback)
{
    link_.setCallback([this, callback = std::move(callback)](const metal_globals::DisplayLink& link) {
        beforeFrame_();
        callback(link);
        afterFrame_();
    });
}

CountedOutput::CountedOutput(const CountedOutput** current)
    : current_(current)
    , output_(platform::media::makeNullAudioOutput())
{
    *current_ = this;
}

CountedOutput::~CountedOutput()
{
    if (*current_ == this) {
        *current_ = nullptr;
    }
}

void CountedOutput::start(platform::media::AudioRenderCallback render, double hostTime)
{
    output_->start(
        [this, render = std::move(render), hostTime](float* interleaved, int frameCount) {
            // A device would take these frames when the ones before have played.
            const double due = hostTime + static_cast<double>(rendered_) / sampleRate;
            const auto late = static_cast<long long>((platform::media::hostTimeNow() - due) * 1e6);
            if (late > latestMicroseconds_) {
                latestMicroseconds_ = late;
            }
            const int written = render(interleaved, frameCount);
            if (soundStart_ < 0) {
                for (int index = 0; index < written * 2; ++index) {
                    if (interleaved[index] != 0) {
                        soundStart_ = rendered_ + index / 2;
                        break;
                    }
                }
            }
            rendered_ += written;
            return written;
        },
        hostTime);
}

double CountedOutput::soundSeconds() const
{
    const long long start = soundStart_;
    return start < 0 ? 0 : static_cast<double>(rendered_ - start) / sampleRate;
}

} // namespace bench_support
