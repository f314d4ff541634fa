#include <PhotoLibraryViews/PhotoLibraryManager.hpp>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace photo_library_views;
using platform::photos::LibraryChange;

class FixedAuthorizer final : public common::PhotoLibraryAuthorizer {
public:
    explicit FixedAuthorizer(common::PhotoLibraryAuthorizationStatus status)
        : status(status)
    {
    }
    common::PhotoLibraryAuthorizationStatus authorizationStatus() const override { return status; }
    void requestAuthorization(std::function<void(common::PhotoLibraryAuthorizationStatus)> answer) override
    {
        answer(status);
    }
    common::PhotoLibraryAuthorizationStatus status;
};

class PhotoLibraryManagerTest : public ::testing::Test {
protected:
    PhotoLibraryManagerTest() { addImage(QStringLiteral("first.png")); }

    void addImage(const QString& name) const
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::gray);
        EXPECT_TRUE(image.save(QDir(pictures.path()).filePath(name)));
    }
    PhotoLibraryAccess access(const QString& folder, common::PhotoLibraryAuthorizationStatus status
        = common::PhotoLibraryAuthorizationStatus::authorized)
    {
        authorizer = std::make_shared<FixedAuthorizer>(status);
        return { std::make_shared<platform::photos::FolderPhotoLibrary>(
                     QStringList { folder }, data.filePath(QStringLiteral("index.json"))),
            authorizer, nullptr };
    }

    QTemporaryDir pictures;
    QTemporaryDir data;
    std::shared_ptr<FixedAuthorizer> authorizer;
};

TEST_F(PhotoLibraryManagerTest, ListsStayTheSameObjectUntilAChangeTouchesThem)
{
    PhotoLibraryManager manager(access(pictures.path()));
    const auto photos = manager.photosFetchResult();
    const auto videos = manager.videosFetchResult();
    const auto favorites = manager.favoritesFetchResult();
    EXPECT_EQ(photos->count(), 1);
    EXPECT_EQ(manager.photosFetchResult(), photos);
    EXPECT_EQ(manager.favoritesFetchResult(), favorites);

    addImage(QStringLiteral("second.png"));
    manager.photoLibraryDidChange(LibraryChange(manager.access().library->items()));
    EXPECT_NE(manager.photosFetchResult(), photos);
    EXPECT_EQ(manager.photosFetchResult()->count(), 2);
    EXPECT_EQ(manager.videosFetchResult(), videos) << "a new photo leaves the video list alone";
    EXPECT_EQ(manager.favoritesFetchResult(), favorites);
}

TEST_F(PhotoLibraryManagerTest, ChangesWhileNotAuthorisedAreDropped)
{
    PhotoLibraryManager manager(access(pictures.path()));
    const auto photos = manager.photosFetchResult();
    authorizer->status = common::PhotoLibraryAuthorizationStatus::denied;
    addImage(QStringLiteral("second.png"));
    manager.photoLibraryDidChange(LibraryChange(manager.access().library->items()));
    EXPECT_EQ(manager.photosFetchResult(), photos);
}

TEST_F(PhotoLibraryManagerTest, WithoutAFavouritesAlbumEachReadIsANewEmptyList)
{
    PhotoLibraryManager manager(access(pictures.filePath(QStringLiteral("missing"))));
    const auto first = manager.favoritesFetchResult();
    const auto second = manager.favoritesFetchResult();
    EXPECT_TRUE(first->isEmpty());
    EXPECT_TRUE(second->isEmpty());
    EXPECT_NE(first, second);
}

TEST_F(PhotoLibraryManagerTest, CollectionInfosAreEqualForTheSameResultObjectAndCount)
{
    auto library = access(pictures.path()).library;
    const auto album = platform::photos::folderAlbum(QStringLiteral("Trip"));
    const auto result = library->fetchAssets(album);
    const PhotoLibraryCollectionInfo info { album, result, 3 };
    const auto hashOf = [](const PhotoLibraryCollectionInfo& value) {
        platform::hashing::Hasher hasher;
        hasher.combine(value);
        return hasher.finalize();
    };
    EXPECT_EQ(info, (PhotoLibraryCollectionInfo { album, result, 3 }));
    EXPECT_EQ(hashOf(info), hashOf(PhotoLibraryCollectionInfo { album, result, 3 }));
    EXPECT_NE(info, (PhotoLibraryCollectionInfo { album, library->fetchAssets(album), 3 }));
    EXPECT_NE(info, (PhotoLibraryCollectionInfo { album, result, 4 }));
}

} // namespace
