// Seeds of the movie-decoder fuzz target: small clips of each kind the writers make (H.264 and HEVC in both
// containers with sound, ProRes 4444 with alpha, a GIF) and a WAV sound, written by the media layer itself.
#include "MediaTestClips.hpp"

#include <platform/media/GifWriter.hpp>
#include <platform/testing/SeedWriter.hpp>

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <string>

using namespace platform::media;

namespace {

QByteArray bytesOf(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::filesystem::path writeGif(const std::filesystem::path& path)
{
    GifWriter writer(GifWriterSettings { path, QSize(16, 12), 10, GifPalette::perFile });
    for (int index = 0; index < 3; ++index) {
        auto frame = platform::gpu::PixelBuffer::create(16, 12, platform::gpu::PixelBufferFormat::bgra32);
        // Grey levels, opaque enough to stay visible.
        std::fill(frame->baseAddress(), frame->baseAddress() + frame->dataSize(), std::byte(0x80 + 0x20 * index));
        writer.appendFrame(*frame);
    }
    return writer.finish();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    media_test::ScratchFolder folder;
    platform::testing::NamedSeeds seeds;
    try {
        struct Clip {
            const char* name;
            VideoCodec codec;
            MovieContainer container;
            int alpha;
            bool withTone;
        };
        for (const Clip& clip : { Clip { "h264.mov", VideoCodec::h264, MovieContainer::mov, 255, true },
                 Clip { "h264.mp4", VideoCodec::h264, MovieContainer::mp4, 255, false },
                 Clip { "hevc.mp4", VideoCodec::hevc, MovieContainer::mp4, 255, true },
                 Clip { "prores4444-alpha.mov", VideoCodec::prores4444, MovieContainer::mov, 128, false } }) {
            media_test::ClipSpec spec;
            spec.codec = clip.codec;
            spec.container = clip.container;
            spec.alpha = clip.alpha;
            spec.withTone = clip.withTone;
            spec.frameCount = 3;
            seeds.emplace_back(clip.name, bytesOf(media_test::writeClip(folder.file(clip.name), spec)));
        }
        seeds.emplace_back("frames.gif", bytesOf(writeGif(folder.file("frames.gif"))));
        seeds.emplace_back("tone.wav",
            bytesOf(media_test::writeToneWav(folder.file("tone.wav"), 8000, 1, 0.25, 440, 0.5F)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cannot write the seed clips: %s\n", error.what());
        return 1;
    }
    return platform::testing::writeSeeds(argc, argv, seeds);
}
