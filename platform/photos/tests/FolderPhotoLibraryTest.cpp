#include <platform/photos/FolderPhotoLibrary.hpp>

#include "MediaTestClips.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

using namespace platform::photos;

class FolderPhotoLibraryTest : public ::testing::Test {
protected:
    FolderPhotoLibraryTest()
    {
        QDir(pictures.path()).mkpath(QStringLiteral("trip"));
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::green);
        EXPECT_TRUE(image.save(picture(QStringLiteral("trip/beach.png"))));
        QFile notMedia(picture(QStringLiteral("notes.txt")));
        EXPECT_TRUE(notMedia.open(QIODevice::WriteOnly));
    }

    QString picture(const QString& name) const { return QDir(pictures.path()).filePath(name); }
    std::unique_ptr<FolderPhotoLibrary> library() const
    {
        return std::make_unique<FolderPhotoLibrary>(QStringList { pictures.path() }, data.filePath("index.json"));
    }

    QTemporaryDir pictures;
    QTemporaryDir data;
};

TEST_F(FolderPhotoLibraryTest, ItemsKeepTheirIdentifiersAcrossLaunchesAndRenames)
{
    const std::vector<PhotoAsset> listed = library()->assets();
    ASSERT_EQ(listed.size(), 1U) << "only media files are items";
    const PhotoAsset& beach = listed.front();
    EXPECT_EQ(beach.mediaType, MediaType::image);
    EXPECT_EQ(beach.pixelSize, QSize(400, 300));

    ASSERT_TRUE(QFile::rename(picture(QStringLiteral("trip/beach.png")), picture(QStringLiteral("seaside.png"))));
    const std::optional<PhotoAsset> found = library()->fetchAsset(beach.localIdentifier);
    ASSERT_TRUE(found) << "a new launch finds the renamed file by the index";
    EXPECT_EQ(found->path, picture(QStringLiteral("seaside.png")));
    EXPECT_FALSE(library()->fetchAsset(QStringLiteral("unknown")));
}

TEST_F(FolderPhotoLibraryTest, ImageRequestsCoverTheTargetSize)
{
    auto photos = library();
    const PhotoAsset beach = photos->assets().front();
    const struct {
        std::optional<QSize> target;
        QSize expected;
    } cases[] = { { std::nullopt, { 400, 300 } }, { QSize(144, 90), { 144, 108 } }, { QSize(40, 60), { 80, 60 } } };
    for (const auto& c : cases) {
        const std::optional<QImage> image = photos->requestImage(beach, { c.target, false });
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), c.expected);
    }
    EXPECT_FALSE(photos->requestVideoFile(beach, true)) << "an image has no movie";
    const std::optional<platform::photos::ImageData> data = photos->requestImageData(beach, true);
    ASSERT_TRUE(data);
    QFile file(beach.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(data->bytes, file.readAll()) << "the stored bytes, not a re-encoding";
    EXPECT_EQ(platform::photos::preferredFilenameExtension(data->mimeType), QFileInfo(beach.path).suffix());
    EXPECT_FALSE(photos->supportsCloudIdentifiers());
    EXPECT_FALSE(photos->cloudIdentifier(beach.localIdentifier));
}

TEST_F(FolderPhotoLibraryTest, MoviesAreVideoItemsWithTheirFrameSize)
{
    // The test clips are 64 x 48.
    const std::filesystem::path clip
        = media_test::writeClip(picture(QStringLiteral("trip/waves.mov")).toStdString(), media_test::ClipSpec());
    auto photos = library();
    const std::vector<PhotoAsset> listed = photos->assets();
    const auto movie = std::find_if(
        listed.begin(), listed.end(), [](const PhotoAsset& asset) { return asset.mediaType == MediaType::video; });
    ASSERT_NE(movie, listed.end());
    EXPECT_EQ(movie->pixelSize, QSize(64, 48));
    EXPECT_TRUE(movie->creationDate.isValid());
    EXPECT_EQ(photos->requestVideoFile(*movie, false), QString::fromStdString(clip.string()));
    EXPECT_FALSE(photos->requestImage(*movie, {})) << "a movie is no picture";
    EXPECT_FALSE(photos->requestImageData(*movie, true));

    // A movie that went away is no longer handed out, though the caller still holds its item.
    ASSERT_TRUE(QFile::remove(movie->path));
    EXPECT_FALSE(photos->requestVideoFile(*movie, true));
    EXPECT_FALSE(photos->fetchAsset(movie->localIdentifier));
}

} // namespace
