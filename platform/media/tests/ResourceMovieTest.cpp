#include "MediaTestClips.hpp"

#include <platform/media/AssetProbe.hpp>
#include <platform/media/MediaError.hpp>
#include <platform/media/VideoDecoder.hpp>

#include <QFile>
#include <QProcess>
#include <QResource>

#include <gtest/gtest.h>

using namespace platform::media;

namespace {

// Movies compiled into the application (the sample projects' videos) open by their resource path.
TEST(ResourceMovieTest, AMovieInTheResourcesOpensLikeAFile)
{
    media_test::ScratchFolder folder;
    media_test::writeClip(folder.file("clip.mov"), { .withTone = true });
    const QString collection = QString::fromStdString(folder.file("clips.qrc").string());
    QFile list(collection);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("<RCC><qresource prefix=\"/media-test\"><file>clip.mov</file></qresource></RCC>");
    list.close();
    const QString compiled = QString::fromStdString(folder.file("clips.rcc").string());
    QProcess rcc;
    rcc.start(QStringLiteral(MEDIA_TEST_RCC), { "--binary", "--no-compress", "-o", compiled, collection });
    ASSERT_TRUE(rcc.waitForFinished(60000) && rcc.exitCode() == 0) << rcc.readAllStandardError().toStdString();
    ASSERT_TRUE(QResource::registerResource(compiled));

    const std::filesystem::path path = ":/media-test/clip.mov";
    const AssetProperties properties = probeAsset(path);
    EXPECT_EQ(properties.naturalSize, QSize(64, 48));
    EXPECT_EQ(properties.audioTracks.size(), 1u);
    {
        VideoDecoder decoder(path);
        for (const auto& [time, index] : { std::pair { 0.2, 6 }, std::pair { 0.0, 0 }, std::pair { 0.3, 9 } }) {
            const auto frame = decoder.frameAt(time);
            ASSERT_TRUE(frame) << time;
            EXPECT_EQ(media_test::frameIndexOf(media_test::centerColor(*frame->pixels)), index) << time;
        }
    }
    try {
        VideoDecoder missing(":/media-test/absent.mov");
        ADD_FAILURE() << "opened a resource that does not exist";
    } catch (const MediaException& error) {
        EXPECT_EQ(error.code(), MediaError::fileNotFound);
    }
    EXPECT_TRUE(QResource::unregisterResource(compiled)) << "every reader let go of the resource";
}

} // namespace
