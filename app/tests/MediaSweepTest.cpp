// The start-up sweep removes only media that ended work noted and no record names: the media of a project stays
// through a start whose store is not its own (moved aside, restored without its write-ahead log), and the project
// opens with it once its store is back.
#include "AppTestSupport.hpp"
#include "ApplicationOfItsOwn.hpp"
#include "ProjectValues.hpp"

#include <AppSettings/AppSettings.hpp>
#include <AssetInfo/AssetInfo.hpp>
#include <AssetInfo/AssetParameter.hpp>
#include <PersistentStore/MediaAssets.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <Worker/ProjectDocuments.hpp>

#include <MediaTestClips.hpp>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <tuple>
#include <unistd.h>

namespace {

using asset_info::AssetInfo;
using asset_info::AssetParameter;
using asset_info::AssetType;

// What a process of its own prints once it holds its work.
constexpr const char* heldMarker = "the movie is added";

QString homeFile(const QString& name)
{
    return QDir(qEnvironmentVariable(app_test::homeVariable)).filePath(name);
}

QString dataFolder(const QString& home)
{
    return home + QStringLiteral("/XDG_DATA_HOME/plumo3/plumo3");
}

QString text(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The asset folder names a run wrote into the file `media.txt` of its home, one a line.
QStringList assetFoldersOf(const QString& home)
{
    QFile file(QDir(home).filePath(QStringLiteral("media.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                          : QStringList {};
}

void addAssetFolder(const QUuid& elementId)
{
    QFile file(homeFile(QStringLiteral("media.txt")));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write((text(elementId) + u'\n').toUtf8());
}

std::string missingAssetFolders(const QString& home)
{
    QStringList missing;
    for (const QString& name : assetFoldersOf(home)) {
        if (!QFileInfo(dataFolder(home) + QStringLiteral("/Assets/") + name).isDir()) {
            missing.append(name);
        }
    }
    return missing.join(QStringLiteral(", ")).toStdString();
}

// Moves the files of the main store from one folder into another.
void moveStoreFiles(const QString& from, const QString& to)
{
    ASSERT_TRUE(QDir().mkpath(to));
    for (const QString& name :
        { QStringLiteral("plumo3.sqlite"), QStringLiteral("plumo3.sqlite-wal"), QStringLiteral("plumo3.sqlite-shm") }) {
        QFile::remove(QDir(to).filePath(name));
        if (QFile::exists(QDir(from).filePath(name))) {
            ASSERT_TRUE(QFile::rename(QDir(from).filePath(name), QDir(to).filePath(name))) << name.toStdString();
        }
    }
}

model::ImageElement addPicture(persistent_store::PersistentStore& store)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return store.insertImageElement(
        AssetInfo { AssetType::image, { AssetParameter::image(std::make_shared<const QImage>(picture)) } },
        store.mainStoreIdentifier());
}

model::VideoElement addMovie(persistent_store::PersistentStore& store)
{
    const QString movie = homeFile(QStringLiteral("clip-%1.mov").arg(QUuid::createUuid().toString(QUuid::Id128)));
    media_test::writeClip(movie.toStdString(), {});
    return store.insertVideoElement(
        AssetInfo { AssetType::video,
            { AssetParameter::url(QUrl::fromLocalFile(movie)),
                AssetParameter::avAsset(std::make_shared<const persistent_store::MovieAssetObject>(movie)) } },
        store.mainStoreIdentifier());
}

void quitThroughTheEventLoop()
{
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(MediaSweep, AProjectsMediaOutlivesAStartWithoutItsStoreAndTheProjectOpensWithItOnceTheStoreIsBack)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(app_test::passesInProcessOfItsOwn(
        QStringLiteral("MediaSweepRun.StoresAProjectWithAPictureAndAMovie"), home.path()));
    ASSERT_EQ(assetFoldersOf(home.path()).size(), 2);
    ASSERT_EQ(missingAssetFolders(home.path()), "");

    // A backup, a sync tool or a mistake takes the store away for a start.
    const QString aside = home.filePath(QStringLiteral("aside"));
    moveStoreFiles(dataFolder(home.path()), aside);
    EXPECT_TRUE(app_test::passesInProcessOfItsOwn(QStringLiteral("MediaSweepRun.Starts"), home.path()));
    EXPECT_EQ(missingAssetFolders(home.path()), "") << "a start with a store of its own removes nothing";

    moveStoreFiles(aside, dataFolder(home.path()));
    EXPECT_TRUE(
        app_test::passesInProcessOfItsOwn(QStringLiteral("MediaSweepRun.OpensTheProjectWithItsMedia"), home.path()));
}

TEST(MediaSweep, AMovieAddedRightBeforeAKillKeepsItsFolderWhenTheStoreComesBackWithoutItsWriteAheadLog)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(app_test::passesInProcessOfItsOwn(
        QStringLiteral("MediaSweepRun.StoresAProjectWithAPictureAndAMovie"), home.path()));
    const QString backup = home.filePath(QStringLiteral("backup"));
    ASSERT_TRUE(QDir().mkpath(backup));
    ASSERT_TRUE(QFile::copy(
        dataFolder(home.path()) + QStringLiteral("/plumo3.sqlite"), backup + QStringLiteral("/plumo3.sqlite")));

    QProcess process;
    app_test::startInProcessOfItsOwn(process, QStringLiteral("MediaSweepRun.AddsAMovieAndIsHeld"), home.path());
    QString output;
    if (!app_test::waitForOutput(process, output, QString::fromLatin1(heldMarker), std::chrono::minutes(3))) {
        process.kill();
        process.waitForFinished();
        FAIL() << "the movie was never added:\n" << (output + QString::fromUtf8(process.readAll())).toStdString();
    }
    process.kill();
    ASSERT_TRUE(process.waitForFinished());
    ASSERT_EQ(assetFoldersOf(home.path()).size(), 3);

    // The store file comes back from before the movie, without the log that held its record.
    moveStoreFiles(backup, dataFolder(home.path()));
    EXPECT_TRUE(app_test::passesInProcessOfItsOwn(QStringLiteral("MediaSweepRun.Starts"), home.path()));
    EXPECT_EQ(missingAssetFolders(home.path()), "");
}

TEST(MediaSweepRun, StoresAProjectWithAPictureAndAMovie)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by MediaSweep in a process of its own";
    }
    const app_test::ApplicationOfItsOwn application;
    persistent_store::PersistentStore& store = persistent_store::PersistentStore::shared();
    model::CompositionDocument document = worker::newProject(app_settings::AppSettings::shared());
    document.title = QStringLiteral("Holiday");
    const model::GalleryDocument entry(
        QUuid::createUuid(), false, QDateTime::currentDateTimeUtc(), document.title, {}, {});
    store.insertGalleryDocument(
        entry, document, persistent_store_test::inputsFor(document.composition), store.mainStoreIdentifier());

    // As the editor adds them: the element first, then its layer with the project's next save.
    const model::ImageElement picture = addPicture(store);
    const model::VideoElement movie = addMovie(store);
    document.composition.composedElements.push_back(persistent_store_test::layerOf(picture, 0));
    document.composition.composedElements.push_back(persistent_store_test::layerOf(movie, 1));
    store.updateCompositionDocument(document);
    addAssetFolder(picture.id());
    addAssetFolder(movie.id());
    QFile project(homeFile(QStringLiteral("project.txt")));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write(text(document.composition.id()).toUtf8());
    project.close();
    quitThroughTheEventLoop();
}

TEST(MediaSweepRun, AddsAMovieAndIsHeld)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by MediaSweep in a process of its own";
    }
    const app_test::ApplicationOfItsOwn application;
    addAssetFolder(addMovie(persistent_store::PersistentStore::shared()).id());
    std::printf("%s\n", heldMarker);
    std::fflush(stdout);
    for (;;) {
        ::pause();
    }
}

TEST(MediaSweepRun, Starts)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by MediaSweep in a process of its own";
    }
    const app_test::ApplicationOfItsOwn application;
    quitThroughTheEventLoop();
}

TEST(MediaSweepRun, OpensTheProjectWithItsMedia)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by MediaSweep in a process of its own";
    }
    QFile project(homeFile(QStringLiteral("project.txt")));
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    const QUuid compositionId(QString::fromUtf8(project.readAll()));

    const app_test::ApplicationOfItsOwn application;
    persistent_store::PersistentStore& store = persistent_store::PersistentStore::shared();
    std::optional<model::CompositionDocument> opened;
    for (const model::GalleryDocument& entry : store.galleryDocuments(store.mainStoreIdentifier())) {
        model::CompositionDocument document = store.compositionDocument(*entry.elementDocumentPersistentStoreId(), {});
        if (document.composition.id() == compositionId) {
            opened = std::move(document);
        }
    }
    ASSERT_TRUE(opened) << "the project is back in the gallery";
    ASSERT_EQ(opened->composition.composedElements.size(), 2U);
    bool pictureLoaded = false;
    bool movieLoaded = false;
    for (const model::ComposedElement& layer : opened->composition.composedElements) {
        if (const model::ImageElement* picture = layer.element.imageElement()) {
            std::ignore
                = store.loadImage(*picture, false).then([&](const QImage& image) { pictureLoaded = !image.isNull(); });
        } else if (const model::VideoElement* movie = layer.element.videoElement()) {
            std::ignore = store.loadVideoAsset(*movie).then([&](const persistent_store::VideoAsset& asset) {
                movieLoaded = std::filesystem::is_regular_file(asset.path);
            });
        }
    }
    EXPECT_TRUE(app_test::waitFor([&] { return pictureLoaded && movieLoaded; }))
        << "the picture " << (pictureLoaded ? "loads" : "does not load") << ", the movie "
        << (movieLoaded ? "loads" : "does not load");
}

} // namespace
