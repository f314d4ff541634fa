#include <ComposerView/AppGroupCollectionViewController.hpp>
#include <ComposerView/AppGroupManager.hpp>
#include <ComposerView/FennicCanvasClipAsset.hpp>

#include "AppearanceScreenshots.hpp"
#include "ChooserSamples.hpp"
#include "DesktopThumbnails.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

using namespace composer_view;
using platform::async::MainQueue;

bool waitFor(const std::function<bool()>& condition)
{
    return MainQueue::runUntil(condition, std::chrono::seconds(30));
}

QImage placeholder()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(90, 90, 90));
    return image;
}

void writeDesktopThumbnail(const QString& cacheFolder, const QString& file, const QImage& image, qint64 mtime)
{
    ASSERT_TRUE(composer_view_test::writeDesktopThumbnail(cacheFolder, QStringLiteral("xx-large"), file, image, mtime));
}

QStringList names(const std::vector<QString>& paths)
{
    QStringList found;
    for (const QString& path : paths) {
        found.push_back(QFileInfo(path).fileName());
    }
    return found;
}

TEST(AppGroupManager, IsEmptyAndListsOnlyTopLevelVisibleFiles)
{
    const struct {
        const char* name;
        bool hasFolder;
        QStringList files;
        QStringList folders;
        bool isEmpty;
        QStringList listed;
    } cases[] = {
        { "no shared folder", false, {}, {}, true, {} },
        { "sub-folders and hidden files only", true, { ".hidden.fn", "inner/deep.fn" }, { "inner", ".secret" }, true,
            {} },
        { "one of each", true, { "scene.fn" }, { "inner" }, false, { "scene.fn" } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir folder;
        for (const QString& sub : test.folders) {
            QDir(folder.path()).mkpath(sub);
        }
        for (const QString& file : test.files) {
            composer_view::testing::writeBytes(folder.path(), file, "x");
        }
        const auto manager = AppGroupManager::make(
            { test.hasFolder ? std::optional<QString>(folder.path()) : std::nullopt, QString() }, placeholder());
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->isEmpty(), test.isEmpty);
        manager->reloadURLs();
        EXPECT_EQ(names(manager->urls()), test.listed);
    }
    EXPECT_EQ(AppGroupManager::make({ std::nullopt, QString() }, QImage()), nullptr) << "no placeholder, no manager";
}

TEST(AppGroupManager, SortsNewestFirstThenUndatedByName)
{
    using Entry = AppGroupManager::Entry;
    const qint64 hour = 3600 * 1000;
    const struct {
        const char* name;
        std::vector<Entry> entries;
        QStringList sorted;
    } cases[] = {
        { "10, 11, 12 o'clock", { { "ten", 10 * hour }, { "eleven", 11 * hour }, { "twelve", 12 * hour } },
            { "twelve", "eleven", "ten" } },
        { "equal dates by name", { { "b", hour }, { "a", hour }, { "c", 2 * hour } }, { "c", "a", "b" } },
        { "undated last", { { "z", std::nullopt }, { "y", hour }, { "x", std::nullopt } }, { "y", "x", "z" } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<Entry> entries = test.entries;
        AppGroupManager::sortNewestFirst(entries);
        QStringList sorted;
        for (const Entry& entry : entries) {
            sorted.push_back(entry.path);
        }
        EXPECT_EQ(sorted, test.sorted);
    }
    // Many equal and missing dates: a valid ordering (no crash, every entry once).
    std::vector<Entry> many;
    for (int index = 0; index < 500; ++index) {
        many.push_back({ QString::number(index % 37), index % 3 == 0 ? std::nullopt : std::optional<qint64>(index % 5) });
    }
    AppGroupManager::sortNewestFirst(many);
    EXPECT_TRUE(std::is_sorted(many.begin(), many.end(), [](const Entry& a, const Entry& b) {
        if (a.date.has_value() != b.date.has_value()) {
            return a.date.has_value();
        }
        return a.date != b.date ? *a.date > *b.date : a.path < b.path;
    }));
}

TEST(AppGroupManager, ThumbnailsComeFromTheDesktopCacheStretchedToTheSquare)
{
    QTemporaryDir folder;
    QTemporaryDir cache;
    const QString drawn = composer_view::testing::writeBytes(folder.path(), "drawn.fn", "x");
    const QString stale = composer_view::testing::writeBytes(folder.path(), "stale.fn", "x");
    const QString bare = composer_view::testing::writeBytes(folder.path(), "bare.fn", "x");
    // 1024 x 768: left half red, right half blue.
    QImage wide(1024, 768, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 512; ++x) {
            wide.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    const qint64 mtime = QFileInfo(drawn).lastModified().toSecsSinceEpoch();
    writeDesktopThumbnail(cache.path(), drawn, wide, mtime);
    writeDesktopThumbnail(cache.path(), stale, wide, mtime - 100);

    const auto manager = AppGroupManager::make({ folder.path(), cache.path() }, placeholder());
    const QImage thumbnail = manager->thumbnail(drawn);
    ASSERT_EQ(thumbnail.size(), QSize(256, 256));
    EXPECT_EQ(QColor(thumbnail.pixel(10, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(thumbnail.pixel(10, 250)), QColor(Qt::red)) << "stretched over the whole height";
    EXPECT_EQ(QColor(thumbnail.pixel(250, 128)), QColor(Qt::blue));
    thumbnail.save(platform::testing::artifactPath("app-group-thumbnail-256.png"));
    EXPECT_EQ(manager->thumbnail(stale), manager->dummyImage()) << "made from an older file";
    EXPECT_EQ(manager->thumbnail(bare), manager->dummyImage());

    manager->reloadURLs();
    EXPECT_EQ(manager->urls().size(), 3U);
    EXPECT_FALSE(manager->cachedThumbnail(drawn)) << "read when first shown";
    EXPECT_EQ(manager->thumbnailForDisplay(drawn).pixel(10, 250), thumbnail.pixel(10, 250));
    EXPECT_EQ(manager->cachedThumbnail(drawn)->size(), QSize(256, 256));
    EXPECT_EQ(manager->thumbnailForDisplay(stale), manager->dummyImage());
    EXPECT_EQ(manager->thumbnailForDisplay(bare), manager->dummyImage());

    // The file changes: the next reload forgets the kept picture, and the old thumbnail no longer fits.
    QFile touched(drawn);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    touched.setFileTime(QDateTime::fromSecsSinceEpoch(mtime + 50), QFileDevice::FileModificationTime);
    touched.close();
    manager->reloadURLs();
    EXPECT_FALSE(manager->cachedThumbnail(drawn));
    EXPECT_EQ(manager->thumbnailForDisplay(drawn), manager->dummyImage());

    // A thumbnailer catches up: the next reload forgets the placeholder it showed.
    writeDesktopThumbnail(cache.path(), bare, wide, QFileInfo(bare).lastModified().toSecsSinceEpoch());
    EXPECT_EQ(manager->thumbnailForDisplay(bare), manager->dummyImage()) << "kept until the next reload";
    manager->reloadURLs();
    EXPECT_EQ(QColor(manager->thumbnailForDisplay(bare).pixel(10, 10)), QColor(Qt::red));
}

TEST(AppGroupManager, FindsTheThumbnailsOfNamesThatNeedEncodingInTheirURI)
{
    QTemporaryDir parent;
    QTemporaryDir cache;
    // A folder given with a trailing separator, and names with every kind of character a URI escapes or keeps.
    const QString folder = QDir(parent.path()).filePath(QStringLiteral("Shared [1] #%")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList names { "a b.fn", "100%.fn", "x#y?z.fn", "[v]!$&'()*+,;=:@~.fn", "é€😀.fn", "tab\tand\\.fn",
        "%41.fn" };
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (const QString& name : names) {
        const QString path = composer_view::testing::writeBytes(folder, name, "x");
        writeDesktopThumbnail(cache.path(), path, red, QFileInfo(path).lastModified().toSecsSinceEpoch());
    }
    const auto manager = AppGroupManager::make({ folder, cache.path() }, placeholder());
    manager->reloadURLs();
    ASSERT_EQ(manager->urls().size(), static_cast<std::size_t>(names.size()));
    for (const QString& path : manager->urls()) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(QColor(manager->thumbnailForDisplay(path).pixel(10, 10)), QColor(Qt::red));
    }
}

TEST(AppGroupManager, BackgroundLoadReplacesTheListOnTheMainQueueAndAlwaysCompletes)
{
    QTemporaryDir folder;
    composer_view::testing::writeBytes(folder.path(), "scene.fn", "x");
    auto manager = AppGroupManager::make({ folder.path(), QString() }, placeholder());
    std::atomic<bool> completed = false;
    AppGroupManager::loadURLs(manager, [&] { completed = true; });
    ASSERT_TRUE(waitFor([&] { return completed.load(); }));
    MainQueue::drain();
    EXPECT_EQ(names(manager->urls()), QStringList { "scene.fn" });

    completed = false;
    std::weak_ptr<AppGroupManager> released = manager;
    manager.reset();
    AppGroupManager::loadURLs(released, [&] { completed = true; });
    EXPECT_TRUE(waitFor([&] { return completed.load(); })) << "completes for a manager that is gone";
}

class AppGroupGrid : public ::testing::Test {
protected:
    void show(std::shared_ptr<AppGroupManager> manager, bool embedded, int width = 375)
    {
        grid = std::make_shared<AppGroupCollectionViewController>(manager, subject, [this] {
            ++closeCalls;
            return platform::async::Promise<void>::resolved();
        });
        // Loading the view starts the load; its end reaches the main queue only once events run.
        grid->view();
        indicatorWhenLoaded = grid->isActivityIndicatorShown();
        navigation = std::make_shared<platform::ui::NavigationController>(grid);
        chooser = std::make_shared<platform::ui::ViewController>();
        auto* layout = new QVBoxLayout(chooser->view());
        layout->setContentsMargins(0, 0, 0, 0);
        host.setRootViewController(chooser);
        host.resize(width, 600);
        ASSERT_TRUE(platform::testing::showActive(host));
        if (embedded) {
            chooser->embedChild(navigation, chooser->view());
        } else {
            chooser->present(navigation, false);
        }
        ASSERT_TRUE(waitFor([this] { return grid->collectionView()->isVisible(); }));
    }

    AppGroupGrid()
        : subscription(subject.subscribe([this](const asset_info::AssetInfo& info) { published.push_back(info); }))
    {
    }

    // The grid is shown as the active window, which tests in other processes take turns at.
    platform::testing::FocusLock focus;
    QTemporaryDir folder;
    platform::reactive::PublishSubject<asset_info::AssetInfo> subject;
    std::vector<asset_info::AssetInfo> published;
    platform::reactive::Disposable subscription;
    int closeCalls = 0;
    bool indicatorWhenLoaded = false;
    platform::ui::WindowHost host;
    std::shared_ptr<platform::ui::ViewController> chooser;
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<AppGroupCollectionViewController> grid;
};

TEST_F(AppGroupGrid, ItemLayoutFitsColumnsOfAboutNinetyTwoPoints)
{
    const struct {
        int width;
        common::ChooserGridView::SquareColumns layout;
    } cases[] = { { 320, { 3, 104, 2 } }, { 375, { 4, 91, 2 } }, { 768, { 8, 93, 5 } }, { 1024, { 11, 90, 7 } },
        { 94, { 1, 90, 2 } }, { 60, { 1, 56, 2 } }, { 0, { 1, 1, 0 } } };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.width);
        const auto layout = common::ChooserGridView::squareColumns(test.width);
        EXPECT_EQ(layout.columns, test.layout.columns);
        EXPECT_EQ(layout.side, test.layout.side);
        EXPECT_EQ(layout.horizontalInset, test.layout.horizontalInset);
    }
}

TEST_F(AppGroupGrid, EmptyListLoadsBehindTheIndicatorAndAFilledOneShowsAtOnce)
{
    composer_view::testing::writeDrawingDocument(folder.path(), "scene.fn");
    composer_view::testing::writeBytes(folder.path(), "broken.fn", "not a document");
    // The application's own placeholder picture.
    const auto manager = AppGroupManager::make({ folder.path(), QString() });
    ASSERT_NE(manager, nullptr);
    show(manager, false);
    EXPECT_TRUE(indicatorWhenLoaded);
    ASSERT_TRUE(waitFor([this] { return grid->collectionView()->numberOfItems() == 2; }));
    EXPECT_FALSE(grid->isActivityIndicatorShown());
    EXPECT_EQ(grid->collectionView()->frameOfItem(0).size(), QSize(91, 91));
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        QCoreApplication::processEvents();
        host.grab().toImage().save(platform::testing::artifactPath(QStringLiteral("app-group-grid")
            + (appearance == platform::ui::Appearance::light ? "-light.png" : "-dark.png")));
    }

    // Which is which: the list is newest first, so find the broken one by name.
    const auto& urls = manager->urls();
    const int broken = QFileInfo(urls[0]).fileName() == "broken.fn" ? 0 : 1;
    QTest::mouseClick(grid->collectionView()->viewport(), Qt::LeftButton, {},
        grid->collectionView()->frameOfItem(broken).center());
    EXPECT_TRUE(published.empty());
    EXPECT_NE(chooser->presentedViewController(), nullptr) << "a bad file keeps the presented grid";
    QTest::mouseClick(grid->collectionView()->viewport(), Qt::LeftButton, {},
        grid->collectionView()->frameOfItem(1 - broken).center());
    ASSERT_EQ(published.size(), 1U);
    EXPECT_EQ(published[0].assetType, asset_info::AssetType::fnCanvasClip);
    EXPECT_TRUE(QFileInfo::exists(urls[static_cast<std::size_t>(1 - broken)])) << "the shared file stays";
    ASSERT_TRUE(waitFor([this] { return chooser->presentedViewController() == nullptr; }));

    // The same manager again, embedded: shown at once, no indicator; a pick leaves the panel open.
    show(manager, true);
    EXPECT_FALSE(indicatorWhenLoaded);
    EXPECT_FALSE(grid->isActivityIndicatorShown());
    EXPECT_EQ(grid->collectionView()->numberOfItems(), 2);
    grid->didSelectItem(1 - broken);
    EXPECT_EQ(published.size(), 2U);
    EXPECT_EQ(closeCalls, 0);
    EXPECT_TRUE(grid->view()->isVisible());
}

// The shared folder adds documents of the drawing product, known by what they hold; its other files add nothing,
// a PDF of scanned pages (which the media probe takes for a movie) included.
TEST_F(AppGroupGrid, OnlyDrawingDocumentsAddWhateverTheirNames)
{
    namespace samples = composer_view::testing;
    const QString shared = folder.path();
    const struct {
        QString path;
        bool adds;
    } cases[] = {
        { samples::writeDrawingDocument(shared, "scene.fn"), true },
        { samples::writeDrawingDocument(shared, "scene.pdf", true), true },
        { samples::writeScannedPdf(shared, "scan.pdf", 3), false },
        { samples::writeScannedPdf(shared, "scan.fn", 3), false },
        { samples::writeMovie(shared, "clip.mov"), false },
        { samples::writeJpeg(shared, "picture.jpg", QSize(40, 30), Qt::red), false },
    };
    const auto manager = AppGroupManager::make({ shared, QString() });
    ASSERT_NE(manager, nullptr);
    show(manager, true);
    ASSERT_TRUE(waitFor([this] { return grid->collectionView()->numberOfItems() == 6; }));
    for (const auto& each : cases) {
        SCOPED_TRACE(each.path.toStdString());
        const auto& urls = manager->urls();
        const auto found = std::find(urls.begin(), urls.end(), each.path);
        ASSERT_NE(found, urls.end());
        published.clear();
        grid->didSelectItem(static_cast<int>(found - urls.begin()));
        ASSERT_EQ(published.size(), each.adds ? 1U : 0U);
        if (each.adds) {
            EXPECT_EQ(published[0].assetType, asset_info::AssetType::fnCanvasClip);
        }
        EXPECT_TRUE(QFileInfo::exists(each.path)) << "the shared file stays";
    }
}

} // namespace
