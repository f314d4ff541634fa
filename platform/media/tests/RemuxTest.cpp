#include "InputFile.hpp"
#include "MediaTestClips.hpp"

#include <platform/media/MediaError.hpp>
#include <platform/media/Remux.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using platform::media::MediaError;
using platform::media::MediaException;

struct StreamBytes {
    std::string codec;
    int packets = 0;
    std::string bytes;
};

// Each video and audio stream's codec and packet payloads, in order, keyed by media type.
std::map<int, StreamBytes> streamBytes(const std::filesystem::path& path)
{
    using namespace platform::media::detail;
    InputFile file(path);
    std::map<int, StreamBytes> streams;
    PacketPtr packet = makePacket();
    while (file.readPacket(*packet)) {
        const AVStream& stream = *file.context()->streams[packet->stream_index];
        const int type = stream.codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO) {
            StreamBytes& entry = streams[type];
            entry.codec = avcodec_get_name(stream.codecpar->codec_id);
            ++entry.packets;
            entry.bytes.append(reinterpret_cast<const char*>(packet->data), static_cast<std::size_t>(packet->size));
        }
        av_packet_unref(packet.get());
    }
    return streams;
}

std::string formatName(const std::filesystem::path& path)
{
    platform::media::detail::InputFile file(path);
    return file.context()->iformat->name;
}

TEST(Remux, CopiesEveryVideoAndAudioPacketIntoMpeg4)
{
    media_test::ScratchFolder folder;
    media_test::ClipSpec spec;
    spec.withTone = true;
    const auto clip = media_test::writeClip(folder.file("clip.mov"), spec);
    const auto remuxed = folder.file("CLIP.mov");
    platform::media::remuxToMpeg4(clip, remuxed);

    EXPECT_NE(formatName(remuxed).find("mp4"), std::string::npos);
    const auto before = streamBytes(clip);
    const auto after = streamBytes(remuxed);
    ASSERT_EQ(after.size(), 2U);
    for (const auto& [type, stream] : before) {
        SCOPED_TRACE(stream.codec);
        EXPECT_EQ(after.at(type).codec, stream.codec);
        EXPECT_EQ(after.at(type).packets, stream.packets);
        EXPECT_EQ(after.at(type).bytes, stream.bytes) << "no re-encoding";
    }
}

TEST(Remux, StreamsMpeg4CannotCarryFailAndWriteNothing)
{
    media_test::ScratchFolder folder;
    media_test::ClipSpec prores;
    prores.codec = platform::media::VideoCodec::prores4444;
    const struct {
        std::filesystem::path input;
        MediaError error;
    } cases[] {
        { media_test::writeClip(folder.file("alpha.mov"), prores), MediaError::unsupportedCodec },
        { media_test::writeToneWav(folder.file("tone.wav"), 48000, 2, 0.1, 440, 0.5F), MediaError::unsupportedCodec },
        { folder.file("missing.mov"), MediaError::fileNotFound },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.input.filename().string());
        try {
            platform::media::remuxToMpeg4(test.input, folder.file("out.mp4"));
            ADD_FAILURE() << "remuxed";
        } catch (const MediaException& error) {
            EXPECT_EQ(error.code(), test.error);
        }
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.mp4")));
    }
    EXPECT_EQ(folder.fileNames().size(), 2U) << "no partial file";
}

} // namespace
