#include "MediaTestClips.hpp"

#include <platform/media/AssetProbe.hpp>
#include <platform/media/MediaError.hpp>
#include <platform/media/MixedAudioReader.hpp>
#include <platform/media/SequentialFrameReader.hpp>
#include <platform/media/VideoDecoder.hpp>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace platform::media;

namespace {

// Counts the frames a sequential read of the whole file yields.
int readableFrameCount(const std::filesystem::path& path)
{
    SequentialFrameReader reader(path);
    int count = 0;
    std::optional<double> lastTime;
    for (double time = 0; time < 2.0; time += 1.0 / 30.0) {
        const auto frame = reader.frame(time);
        if (frame && (!lastTime || frame->time != *lastTime)) {
            ++count;
            lastTime = frame->time;
        }
    }
    return count;
}

TEST(HostileInputTest, FilesThatAreNotMediaGiveACleanError)
{
    media_test::ScratchFolder folder;
    const std::filesystem::path valid = media_test::writeClip(folder.file("valid.mov"), {});
    const std::string validBytes = media_test::readBytes(valid);

    const struct {
        const char* name;
        std::function<std::filesystem::path()> make;
        std::vector<MediaError> accepted;
    } cases[] = {
        { "missing file", [&] { return folder.file("missing.mov"); }, { MediaError::fileNotFound } },
        { "a folder", [&] { return std::filesystem::path(folder.file("")); }, { MediaError::fileNotFound } },
        // Opening a pipe nobody writes to would block for ever: it is refused before it is opened.
        { "a named pipe",
            [&] {
                ::mkfifo(folder.file("pipe.mov").c_str(), 0600);
                return folder.file("pipe.mov");
            },
            { MediaError::fileNotFound } },
        { "zero bytes",
            [&] {
                media_test::writeBytes(folder.file("empty.mov"), "");
                return folder.file("empty.mov");
            },
            { MediaError::notMedia } },
        { "text file",
            [&] {
                media_test::writeBytes(folder.file("notes.mov"), "These are not the frames you are looking for.\n");
                return folder.file("notes.mov");
            },
            { MediaError::notMedia } },
        { "huge dimensions in a header",
            [&] {
                std::string bytes = "YUV4MPEG2 W100000 H100000 F30:1 Ip A1:1 C420jpeg\nFRAME\n";
                bytes.append(4096, '\x80');
                media_test::writeBytes(folder.file("huge.y4m"), bytes);
                return folder.file("huge.y4m");
            },
            { MediaError::invalidDimensions, MediaError::notMedia } },
        { "header cut off",
            [&] {
                media_test::writeBytes(folder.file("cut.mov"), validBytes.substr(0, 40));
                return folder.file("cut.mov");
            },
            { MediaError::notMedia } },
    };
    for (const auto& testCase : cases) {
        const std::filesystem::path path = testCase.make();
        const auto expectRejected = [&](const char* what, const std::function<void()>& open) {
            try {
                open();
                ADD_FAILURE() << testCase.name << ": " << what << " accepted the file";
            } catch (const MediaException& error) {
                EXPECT_NE(std::find(testCase.accepted.begin(), testCase.accepted.end(), error.code()),
                    testCase.accepted.end())
                    << testCase.name << ": " << what << " gave " << error.what();
            }
        };
        expectRejected("probe", [&] { probeAsset(path); });
        expectRejected("decoder", [&] { VideoDecoder decoder(path); });
        expectRejected("mixer", [&] { MixedAudioReader reader({ media_test::mixTrack(path) }, SampleLayout::interleaved); });
    }
}

TEST(HostileInputTest, DamagedMoviesGiveAnErrorOrAShortReadNeverACrash)
{
    media_test::ScratchFolder folder;
    media_test::ClipSpec spec;
    spec.frameCount = 20;
    const std::filesystem::path valid = media_test::writeClip(folder.file("valid.mov"), spec);
    const std::string bytes = media_test::readBytes(valid);
    ASSERT_EQ(readableFrameCount(valid), 20);

    std::string scrambled = bytes;
    for (std::size_t index = bytes.size() / 2; index < bytes.size(); index += 7) {
        scrambled[index] = static_cast<char>(scrambled[index] ^ 0x5A);
    }
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        { "truncated to half", bytes.substr(0, bytes.size() / 2) },
        { "truncated near the end", bytes.substr(0, bytes.size() - 200) },
        { "second half scrambled", scrambled },
    };
    for (const auto& testCase : cases) {
        const auto path = folder.file("damaged.mov");
        media_test::writeBytes(path, testCase.content);
        try {
            EXPECT_LE(readableFrameCount(path), 20) << testCase.name;
        } catch (const MediaException&) {
            // A clean error is as good as a short read.
        }
    }
}

} // namespace
