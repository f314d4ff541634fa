#include <platform/photos/FolderPhotoLibrary.hpp>

#include <platform/files/ExtendedAttributes.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace platform::photos;

class LibraryCollectionsTest : public ::testing::Test {
protected:
    LibraryCollectionsTest()
    {
        QDir(pictures.path()).mkpath(QStringLiteral("Trip"));
        QDir(pictures.path()).mkpath(QStringLiteral("Empty"));
        QDir(pictures.path()).mkpath(QStringLiteral("Screenshots"));
        addImage(QStringLiteral("Trip/beach.png"), QSize(40, 30));
        addImage(QStringLiteral("Trip/pano.png"), QSize(90, 30));
        addImage(QStringLiteral("Screenshots/shot.png"), QSize(30, 40));
        addImage(QStringLiteral("top.png"), QSize(20, 20));
    }

    QString addImage(const QString& name, QSize size) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = QDir(pictures.path()).filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QTemporaryDir pictures;
    QTemporaryDir data;
    FolderPhotoLibrary library { { pictures.path() }, data.filePath(QStringLiteral("index.json")) };
};

QStringList titles(const std::vector<AssetCollection>& collections)
{
    QStringList names;
    for (const AssetCollection& collection : collections) {
        names.push_back(collection.localizedTitle);
    }
    return names;
}

int countIn(FolderPhotoLibrary& library, const QString& title)
{
    for (const auto type : { CollectionType::album, CollectionType::smartAlbum }) {
        for (const AssetCollection& collection : library.fetchAssetCollections(type)) {
            if (collection.localizedTitle == title) {
                return library.fetchAssets(collection)->count();
            }
        }
    }
    return -1;
}

TEST_F(LibraryCollectionsTest, SubfoldersAreAlbumsAndSmartAlbumsFilter)
{
    // Nested folders are albums of their own; hidden ones (thumbnail caches and the like) are not looked into.
    QDir(pictures.path()).mkpath(QStringLiteral("Trip/Day 1"));
    QDir(pictures.path()).mkpath(QStringLiteral(".cache/inner"));
    addImage(QStringLiteral("Trip/Day 1/dunes.png"), QSize(20, 20));
    addImage(QStringLiteral(".cache/inner/thumb.png"), QSize(20, 20));
    EXPECT_EQ(titles(library.fetchAssetCollections(CollectionType::album)),
        (QStringList { QStringLiteral("Empty"), QStringLiteral("Screenshots"), QStringLiteral("Trip"),
            QStringLiteral("Day 1") }));
    EXPECT_EQ(countIn(library, QStringLiteral("Trip")), 2);
    EXPECT_EQ(countIn(library, QStringLiteral("Day 1")), 1);
    EXPECT_EQ(countIn(library, QStringLiteral("Empty")), 0);
    EXPECT_EQ(countIn(library, QStringLiteral("Panoramas")), 1);
    EXPECT_EQ(countIn(library, QStringLiteral("Selfies")), 0);
    EXPECT_EQ(library.fetchAssets(MediaType::image)->count(), 5);
    EXPECT_EQ(library.fetchAssets(MediaType::video)->count(), 0);
    const auto favorites = library.fetchAssetCollections(CollectionType::smartAlbum, SmartAlbumSubtype::favorites);
    ASSERT_EQ(favorites.size(), 1U);
    // The screenshot album counts both the folder and files named so.
    addImage(QStringLiteral("Trip/Screenshot 2024.png"), QSize(10, 10));
    const auto screenshots
        = library.fetchAssetCollections(CollectionType::smartAlbum, SmartAlbumSubtype::screenshots);
    ASSERT_EQ(screenshots.size(), 1U);
    EXPECT_EQ(library.fetchAssets(screenshots.front())->count(), 2);
}

TEST_F(LibraryCollectionsTest, FavouritesAreFilesTaggedSo)
{
    const QString path = QDir(pictures.path()).filePath(QStringLiteral("top.png"));
    try {
        platform::files::setExtendedAttribute(path, QStringLiteral("user.xdg.tags"), "holiday,favorite");
    } catch (const std::exception&) {
        GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    }
    const auto favorites = library.fetchAssetCollections(CollectionType::smartAlbum, SmartAlbumSubtype::favorites);
    const auto result = library.fetchAssets(favorites.front());
    ASSERT_EQ(result->count(), 1);
    EXPECT_EQ(result->at(0).path, path);
}

TEST_F(LibraryCollectionsTest, ObserversHearOfFilesAddedToTheFolders)
{
    const auto photos = library.fetchAssets(MediaType::image);
    std::optional<ChangeDetails> heard;
    const ChangeObserverRegistration registration
        = library.registerChangeObserver([&](const LibraryChange& change) { heard = change.detailsFor(photos); });
    addImage(QStringLiteral("Trip/new.png"), QSize(8, 8));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!heard && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_TRUE(heard.has_value());
    ASSERT_EQ(heard->fetchResultAfterChanges->count(), 5);
    ASSERT_EQ(heard->insertedIndexes.size(), 1U);
    EXPECT_TRUE(heard->fetchResultAfterChanges->at(heard->insertedIndexes.front()).path.endsWith(
        QLatin1String("new.png")));
}

TEST_F(LibraryCollectionsTest, AnEndedRegistrationHearsNothing)
{
    int calls = 0;
    library.registerChangeObserver([&](const LibraryChange&) { ++calls; }).reset();
    library.reportChanges();
    EXPECT_EQ(calls, 0);
}

} // namespace
