#pragma once

#include <platform/media/MixedAudioReader.hpp>
#include <platform/media/MovieWriter.hpp>

#include <platform/gpu/PixelBuffer.hpp>

#include <QColor>
#include <QSize>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace media_test {

// A folder of its own for each test's files.
class ScratchFolder {
public:
    ScratchFolder();
    [[nodiscard]] std::filesystem::path file(const std::string& name) const;
    [[nodiscard]] std::vector<std::string> fileNames() const;

private:
    QTemporaryDir folder_;
};

// Frame i of a test clip is one solid colour, different for every frame, so the frame a reader returns can be
// told from its pixels.
QColor frameColor(int index);
// The index of the test colour nearest `color`.
int frameIndexOf(QColor color);
// The colour at the middle of a BGRA frame.
QColor centerColor(const platform::gpu::PixelBuffer& frame);

struct ClipSpec {
    platform::media::VideoCodec codec = platform::media::VideoCodec::h264;
    platform::media::MovieContainer container = platform::media::MovieContainer::mov;
    QSize size { 64, 48 };
    int frameCount = 10;
    int frameRate = 30;
    bool withTone = false; // a 1 kHz sine at amplitude 0.5 in both channels for the clip's length
    int alpha = 255; // alpha of every frame
    std::string preset = "ultrafast"; // H.264 and HEVC speed preset; slower ones reorder frames (B-frames)
};

// Writes a clip with the media layer's own writer and returns its path.
std::filesystem::path writeClip(const std::filesystem::path& path, const ClipSpec& spec);

// A clip of `seconds` at 30 frames a second, red for its first half and blue after, with a 440 Hz tone at 0.3.
std::filesystem::path writeRedThenBlueClip(const std::filesystem::path& path, QSize size, double seconds);

// Re-encodes `source` into `target` with the ffmpeg command line: `ffmpeg -i source <arguments> target`, or into
// its standard output (a pipe, which the muxer cannot seek back into) when `throughPipe` is set. Makes the files
// of other writers (their containers, codecs and quirks) from a clip of known frames. Throws when ffmpeg fails.
std::filesystem::path transcode(const std::filesystem::path& source, const std::filesystem::path& target,
    const std::vector<std::string>& arguments, bool throughPipe = false);

// A 32-bit float WAV file of `seconds` of a sine of `frequency` Hz at `amplitude`, in every channel.
std::filesystem::path writeToneWav(const std::filesystem::path& path, int sampleRate, int channelCount,
    double seconds, double frequency, float amplitude);

// `seconds` of a sine of `frequency` Hz at `amplitude` on both channels at 44.1 kHz, appended to a movie's sound.
void appendStereoTone(platform::media::MovieWriter& writer, double seconds, double frequency, double amplitude);

// A sound of a mix, placed as AudioMixTrack describes.
platform::media::AudioMixTrack mixTrack(const std::filesystem::path& path, float volume = 1, double timelineStart = 0,
    double sourceStart = 0, std::optional<double> duration = std::nullopt);

// Root mean square of the left channel of a file's sound over [from, to) seconds.
double rootMeanSquare(const std::filesystem::path& path, double from, double to);

// The name of the codec of a movie's video track ("h264", "hevc", "prores"); empty without one.
std::string videoCodecName(const std::filesystem::path& path);

void writeBytes(const std::filesystem::path& path, const std::string& bytes);
std::string readBytes(const std::filesystem::path& path);

// A BGRA frame of one colour.
std::shared_ptr<platform::gpu::PixelBuffer> solidFrame(QSize size, QColor color);

} // namespace media_test
