#include "MediaTestClips.hpp"

#include "InputFile.hpp"

#include <QDir>
#include <QProcess>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

namespace media_test {

ScratchFolder::ScratchFolder()
{
    if (!folder_.isValid()) {
        throw std::runtime_error("no temporary folder");
    }
}

std::filesystem::path ScratchFolder::file(const std::string& name) const
{
    return std::filesystem::path(folder_.path().toStdString()) / name;
}

std::vector<std::string> ScratchFolder::fileNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path().toStdString())) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

QColor frameColor(int index) { return QColor(30 + 20 * (index % 10), 220 - 18 * (index % 10), 60 + 60 * (index / 10 % 3)); }

int frameIndexOf(QColor color)
{
    int best = 0;
    int bestDistance = 1 << 30;
    for (int index = 0; index < 30; ++index) {
        const QColor candidate = frameColor(index);
        const int distance = std::abs(candidate.red() - color.red()) + std::abs(candidate.green() - color.green())
            + std::abs(candidate.blue() - color.blue());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

QColor centerColor(const platform::gpu::PixelBuffer& frame)
{
    const auto* pixel = reinterpret_cast<const unsigned char*>(frame.baseAddress())
        + static_cast<std::ptrdiff_t>(frame.height() / 2) * frame.bytesPerRow()
        + static_cast<std::ptrdiff_t>(frame.width() / 2) * 4;
    return QColor(pixel[2], pixel[1], pixel[0], pixel[3]);
}

std::filesystem::path writeClip(const std::filesystem::path& path, const ClipSpec& spec)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = path;
    settings.codec = spec.codec;
    settings.container = spec.container;
    settings.size = spec.size;
    settings.frameRate = spec.frameRate;
    settings.preset = spec.preset;
    if (spec.withTone) {
        settings.audio = platform::media::AudioTrackSettings {};
    }
    platform::media::MovieWriter writer(settings);
    for (int index = 0; index < spec.frameCount; ++index) {
        auto buffer = writer.pixelBufferPool()->createPixelBuffer().buffer;
        const QColor color = frameColor(index);
        for (int y = 0; y < buffer->height(); ++y) {
            auto* row = reinterpret_cast<unsigned char*>(buffer->baseAddress() + static_cast<std::ptrdiff_t>(y) * buffer->bytesPerRow());
            for (int x = 0; x < buffer->width(); ++x) {
                row[x * 4] = static_cast<unsigned char>(color.blue());
                row[x * 4 + 1] = static_cast<unsigned char>(color.green());
                row[x * 4 + 2] = static_cast<unsigned char>(color.red());
                row[x * 4 + 3] = static_cast<unsigned char>(spec.alpha);
            }
        }
        if (!writer.appendVideoFrameRetrying(buffer, static_cast<double>(index) / spec.frameRate, 1000)) {
            throw std::runtime_error("frame dropped while writing a test clip");
        }
    }
    if (spec.withTone) {
        appendStereoTone(writer, static_cast<double>(spec.frameCount) / spec.frameRate, 1000, 0.5);
    }
    return writer.finish();
}

std::filesystem::path writeRedThenBlueClip(const std::filesystem::path& path, QSize size, double seconds)
{
    platform::media::MovieWriterSettings settings;
    settings.outputPath = path;
    settings.size = size;
    settings.crf = 12;
    settings.preset = "ultrafast";
    settings.audio = platform::media::AudioTrackSettings {};
    platform::media::MovieWriter writer(settings);
    const int frames = static_cast<int>(seconds * 30);
    for (int frame = 0; frame < frames; ++frame) {
        if (!writer.appendVideoFrameRetrying(solidFrame(size, frame < frames / 2 ? Qt::red : Qt::blue), frame / 30.0, 400)) {
            throw std::runtime_error("frame dropped while writing a test clip");
        }
    }
    appendStereoTone(writer, seconds, 440, 0.3);
    return writer.finish();
}

std::filesystem::path transcode(const std::filesystem::path& source, const std::filesystem::path& target,
    const std::vector<std::string>& arguments, bool throughPipe)
{
    QStringList commandLine { "-v", "error", "-nostdin", "-y", "-i", QString::fromStdString(source.string()) };
    for (const std::string& argument : arguments) {
        commandLine << QString::fromStdString(argument);
    }
    QProcess ffmpeg;
    if (throughPipe) {
        commandLine << "pipe:1";
        ffmpeg.setStandardOutputFile(QString::fromStdString(target.string()));
    } else {
        commandLine << QString::fromStdString(target.string());
    }
    ffmpeg.start("ffmpeg", commandLine);
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        throw std::runtime_error("ffmpeg " + commandLine.join(' ').toStdString() + ": "
            + ffmpeg.readAllStandardError().toStdString());
    }
    return target;
}

namespace {
void put32(std::string& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}
void put16(std::string& bytes, uint16_t value)
{
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}
} // namespace

std::filesystem::path writeToneWav(const std::filesystem::path& path, int sampleRate, int channelCount,
    double seconds, double frequency, float amplitude)
{
    const auto frames = static_cast<uint32_t>(std::lround(seconds * sampleRate));
    const uint32_t dataBytes = frames * static_cast<uint32_t>(channelCount) * 4;
    std::string bytes = "RIFF";
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 3); // IEEE float
    put16(bytes, static_cast<uint16_t>(channelCount));
    put32(bytes, static_cast<uint32_t>(sampleRate));
    put32(bytes, static_cast<uint32_t>(sampleRate * channelCount * 4));
    put16(bytes, static_cast<uint16_t>(channelCount * 4));
    put16(bytes, 32);
    bytes += "data";
    put32(bytes, dataBytes);
    for (uint32_t index = 0; index < frames; ++index) {
        const auto value = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * index / sampleRate));
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        for (int channel = 0; channel < channelCount; ++channel) {
            put32(bytes, bits);
        }
    }
    writeBytes(path, bytes);
    return path;
}

void appendStereoTone(platform::media::MovieWriter& writer, double seconds, double frequency, double amplitude)
{
    const auto frames = static_cast<int>(44100 * seconds);
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    for (int index = 0; index < frames; ++index) {
        const auto value = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * index / 44100.0));
        samples[static_cast<std::size_t>(index) * 2] = value;
        samples[static_cast<std::size_t>(index) * 2 + 1] = value;
    }
    writer.appendAudioSamples(samples.data(), frames);
}

platform::media::AudioMixTrack mixTrack(
    const std::filesystem::path& path, float volume, double timelineStart, double sourceStart, std::optional<double> duration)
{
    platform::media::AudioMixTrack track;
    track.path = path;
    track.volume = volume;
    track.timelineStart = timelineStart;
    track.sourceStart = sourceStart;
    track.duration = duration;
    return track;
}

std::string videoCodecName(const std::filesystem::path& path)
{
    platform::media::detail::InputFile file(path);
    const int index = file.bestStream(AVMEDIA_TYPE_VIDEO);
    return index < 0 ? std::string() : avcodec_get_name(file.context()->streams[index]->codecpar->codec_id);
}

double rootMeanSquare(const std::filesystem::path& path, double from, double to)
{
    using platform::media::MixedAudioReader;
    MixedAudioReader reader({ mixTrack(path) }, platform::media::SampleLayout::interleaved);
    const auto first = static_cast<int64_t>(from * MixedAudioReader::sampleRate);
    const auto last = static_cast<int64_t>(to * MixedAudioReader::sampleRate);
    double sum = 0;
    int64_t count = 0;
    for (int64_t position = 0; position < last;) {
        const platform::media::AudioBlock block = reader.read();
        if (block.frameCount == 0) {
            break;
        }
        for (int index = 0; index < block.frameCount; ++index, ++position) {
            if (position >= first && position < last) {
                const double sample = block.samples[static_cast<std::size_t>(index) * MixedAudioReader::channelCount];
                sum += sample * sample;
                ++count;
            }
        }
    }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

std::shared_ptr<platform::gpu::PixelBuffer> solidFrame(QSize size, QColor color)
{
    auto buffer = platform::gpu::PixelBuffer::create(size.width(), size.height(), platform::gpu::PixelBufferFormat::bgra32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<unsigned char*>(buffer->baseAddress() + static_cast<std::ptrdiff_t>(y) * buffer->bytesPerRow());
        for (int x = 0; x < size.width(); ++x) {
            row[x * 4] = static_cast<unsigned char>(color.blue());
            row[x * 4 + 1] = static_cast<unsigned char>(color.green());
            row[x * 4 + 2] = static_cast<unsigned char>(color.red());
            row[x * 4 + 3] = static_cast<unsigned char>(color.alpha());
        }
    }
    return buffer;
}

} // namespace media_test
