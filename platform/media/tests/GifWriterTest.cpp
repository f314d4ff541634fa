#include "MediaTestClips.hpp"

#include <platform/media/GifWriter.hpp>
#include <platform/media/MediaError.hpp>
#include <platform/media/SequentialFrameReader.hpp>

#include <gtest/gtest.h>

using namespace platform::media;

namespace {

class GifWriterTest : public ::testing::TestWithParam<GifPalette> { };

TEST_P(GifWriterTest, WritesEveryFrameWithItsDelayAndLoopsForever)
{
    media_test::ScratchFolder folder;
    const QSize size(40, 30);
    const int delay = 7;
    GifWriter writer({ folder.file("anim.gif"), size, delay, GetParam() });
    for (int index = 0; index < 5; ++index) {
        writer.appendFrame(*media_test::solidFrame(size, media_test::frameColor(index)));
    }
    EXPECT_EQ(writer.frameCount(), 5);
    const auto path = writer.finish();
    EXPECT_EQ(folder.fileNames(), std::vector<std::string> { "anim.gif" });

    const std::string bytes = media_test::readBytes(path);
    EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
    // The looping extension with a loop count of 0: forever.
    const auto loop = bytes.find("NETSCAPE2.0");
    ASSERT_NE(loop, std::string::npos);
    EXPECT_EQ(bytes.substr(loop + 11, 5), std::string("\x03\x01\x00\x00\x00", 5));

    SequentialFrameReader reader(path);
    for (int index = 0; index < 5; ++index) {
        const auto frame = reader.frame(index * delay / 100.0 + 0.001);
        ASSERT_TRUE(frame) << index;
        EXPECT_NEAR(frame->time, index * delay / 100.0, 1e-6) << index;
        EXPECT_EQ(media_test::frameIndexOf(media_test::centerColor(*frame->pixels)), index);
    }
    // Every graphic control block carries the delay.
    int controlBlocks = 0;
    for (auto at = bytes.find("\x21\xF9\x04"); at != std::string::npos; at = bytes.find("\x21\xF9\x04", at + 1)) {
        ++controlBlocks;
        const int centiseconds = static_cast<unsigned char>(bytes[at + 4]) | (static_cast<unsigned char>(bytes[at + 5]) << 8);
        EXPECT_EQ(centiseconds, delay);
    }
    EXPECT_EQ(controlBlocks, 5);
}

INSTANTIATE_TEST_SUITE_P(Palettes, GifWriterTest, ::testing::Values(GifPalette::perFile, GifPalette::perFrame),
    [](const auto& info) { return info.param == GifPalette::perFile ? std::string("perFile") : std::string("perFrame"); });

TEST(GifWriterErrorsTest, RefusesBadInputAndLeavesNoFile)
{
    media_test::ScratchFolder folder;
    const QSize size(16, 16);
    EXPECT_THROW(GifWriter({ folder.file("a.gif"), size, 0, GifPalette::perFile }), MediaException);
    EXPECT_THROW(GifWriter({ folder.file("b.gif"), QSize(0, 16), 5, GifPalette::perFile }), MediaException);
    {
        GifWriter writer({ folder.file("c.gif"), size, 5, GifPalette::perFrame });
        EXPECT_THROW(writer.appendFrame(*media_test::solidFrame(QSize(8, 8), Qt::red)), MediaException);
        EXPECT_THROW(writer.finish(), MediaException); // no frames
    }
    {
        GifWriter writer({ folder.file("d.gif"), size, 5, GifPalette::perFile });
        writer.appendFrame(*media_test::solidFrame(size, Qt::red));
        writer.cancel();
    }
    {
        GifWriter writer({ folder.file("e.gif"), size, 5, GifPalette::perFile });
        writer.appendFrame(*media_test::solidFrame(size, Qt::red));
    } // destroyed without finishing
    EXPECT_TRUE(folder.fileNames().empty());
}

TEST(GifWriterErrorsTest, CancelOrAFailedFinishLeavesNoFileWhileTheWriterLives)
{
    const QSize size(16, 16);
    for (const bool cancel : { true, false }) {
        media_test::ScratchFolder folder;
        GifWriter writer({ folder.file("f.gif"), size, 5, GifPalette::perFile });
        if (cancel) {
            writer.appendFrame(*media_test::solidFrame(size, Qt::red));
            writer.cancel();
        } else {
            EXPECT_THROW(writer.finish(), MediaException); // no frames
        }
        EXPECT_TRUE(folder.fileNames().empty()) << cancel;
    }
}

} // namespace
