// Hostile movie bytes: probing, decoding frames at a few times and mixing the sound must end in a result or a
// MediaException, never a crash or a hang.
#include <platform/media/AssetProbe.hpp>
#include <platform/media/MediaError.hpp>
#include <platform/media/MixedAudioReader.hpp>
#include <platform/media/SequentialFrameReader.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path inputPath()
{
    static const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("plumo-media-fuzz-" + std::to_string(::getpid()) + ".bin");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = inputPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        const auto properties = platform::media::probeAsset(path);
        if (properties.hasVideo) {
            platform::media::SequentialFrameReader reader(path, QSize(64, 64));
            for (const double time : { 0.0, 0.1, 0.5, 2.0 }) {
                reader.frame(time);
            }
        }
        if (!properties.audioTracks.empty()) {
            platform::media::AudioMixTrack track;
            track.path = path;
            track.duration = 1.0;
            platform::media::MixedAudioReader mix({ track }, platform::media::SampleLayout::interleaved);
            while (mix.read(4096).frameCount > 0) {
            }
        }
    } catch (const platform::media::MediaException&) {
    }
    return 0;
}
