#include <PhotoLibraryViews/PhotoCollectionsTableViewCell.hpp>
#include <PhotoLibraryViews/PhotoCollectionsTableViewController.hpp>

#include "AppearanceScreenshots.hpp"
#include "GestureDriving.hpp"
#include "GeneratedLibrary.hpp"
#include "ScriptedImageManager.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/GestureRecognizer.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace photo_library_views;
using photo_library_views::testing::GeneratedLibrary;
using photo_library_views::testing::ScriptedImageManager;
using platform::async::MainQueue;
using Section = PhotoCollectionsTableViewController::Section;

bool waitFor(const std::function<bool()>& condition)
{
    return MainQueue::runUntil(condition, std::chrono::seconds(30));
}

QStringList titles(const std::vector<PhotoLibraryCollectionInfo>& rows)
{
    QStringList names;
    for (const auto& row : rows) {
        names.push_back(QStringLiteral("%1 (%2)").arg(row.collection.localizedTitle).arg(row.assetCount));
    }
    return names;
}

class CollectionsFixture : public ::testing::Test {
protected:
    void show(int width = 375, bool embedded = true)
    {
        list = std::make_shared<PhotoCollectionsTableViewController>(manager, subject, [this] {
            ++closeCalls;
            return platform::async::Promise<void>::resolved();
        });
        navigation = std::make_shared<platform::ui::NavigationController>(list);
        chooser = std::make_shared<platform::ui::ViewController>();
        auto* layout = new QVBoxLayout(chooser->view());
        layout->setContentsMargins(0, 0, 0, 0);
        host.setRootViewController(chooser);
        host.resize(width, 640);
        ASSERT_TRUE(platform::testing::showActive(host));
        if (embedded) {
            chooser->embedChild(navigation, chooser->view());
        } else {
            chooser->present(navigation, false);
        }
        subscription = subject.subscribe([this](const asset_info::AssetInfo& info) { published.push_back(info); });
    }

    GeneratedLibrary library;
    PhotoLibraryManager manager { library.access(std::make_shared<platform::photos::CachingImageManager>()) };
    platform::reactive::PublishSubject<asset_info::AssetInfo> subject;
    platform::reactive::Disposable subscription;
    std::vector<asset_info::AssetInfo> published;
    int closeCalls = 0;
    platform::ui::WindowHost host;
    std::shared_ptr<platform::ui::ViewController> chooser;
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<PhotoCollectionsTableViewController> list;
};

TEST_F(CollectionsFixture, ListsAlbumsWithItemsAndRebuildsOnAnyChange)
{
    show();
    EXPECT_TRUE(list->isActivityIndicatorShown());
    ASSERT_TRUE(waitFor([this] { return !list->items(Section::album).empty() && !list->isActivityIndicatorShown(); }));
    EXPECT_EQ(titles(list->items(Section::media)),
        (QStringList { QStringLiteral("Videos (2)"), QStringLiteral("Screenshots (1)") }));
    const QStringList albums = titles(list->items(Section::album));
    EXPECT_TRUE(albums.contains(QStringLiteral("Family (2)")));
    EXPECT_TRUE(albums.contains(QStringLiteral("Trip (2)")));
    EXPECT_FALSE(albums.join(QLatin1Char(' ')).contains(QLatin1String("Empty"))) << "no row shows (0)";
    EXPECT_TRUE(list->items(Section::cloud).empty());
    EXPECT_TRUE(list->tableView()->topLevelItem(2)->isHidden()) << "an empty section shows no header";
    EXPECT_FALSE(list->tableView()->topLevelItem(1)->isHidden());
    EXPECT_EQ(list->tableView()->topLevelItem(0)->text(0), QStringLiteral("Media Types"));

    PhotoCollectionsTableViewCell* cell = list->cellAt(Section::media, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->countText(), QStringLiteral("(2)"));
    ASSERT_TRUE(waitFor([cell] { return !cell->thumbnail().isNull(); }));

    // A change anywhere rebuilds every section.
    library.addPicture(QStringLiteral("Empty/first.png"), QColor(10, 200, 200));
    ASSERT_TRUE(waitFor([this] { return titles(list->items(Section::album)).contains(QStringLiteral("Empty (1)")); }));
}

TEST_F(CollectionsFixture, ListToAlbumToPickAndBackAgain)
{
    show();
    ASSERT_TRUE(waitFor([this] { return !list->items(Section::album).empty(); }));
    const auto& albums = list->items(Section::album);
    const auto trip = std::find_if(albums.begin(), albums.end(),
        [](const PhotoLibraryCollectionInfo& row) { return row.collection.localizedTitle == QLatin1String("Trip"); });
    ASSERT_NE(trip, albums.end());
    const int row = static_cast<int>(trip - albums.begin());
    QTreeWidget* tree = list->tableView();
    QTreeWidgetItem* item = tree->topLevelItem(1)->child(row);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    ASSERT_TRUE(waitFor([this] { return navigation->viewControllers().size() == 2; }));
    auto* grid = dynamic_cast<PhotoLibraryCollectionViewController*>(navigation->topViewController());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->fetchResult(), trip->assetsFetchResult) << "the grid shows the row's own list";
    ASSERT_TRUE(waitFor([grid] { return grid->gridView()->isVisible() && grid->gridView()->cellForItem(1); }));
    const QRect frame = grid->gridView()->frameOfItem(1);
    QTest::mouseClick(grid->gridView()->viewport(), Qt::LeftButton, {}, frame.center());
    ASSERT_TRUE(waitFor([this] { return !published.empty(); }));
    EXPECT_EQ(published[0].assetType, asset_info::AssetType::image);

    QPushButton* firstButton = list->closeButton();
    navigation->popViewController(false);
    ASSERT_TRUE(waitFor([this] { return list->view()->isVisible(); }));
    EXPECT_NE(list->closeButton(), firstButton) << "each appearance makes its own button";
    EXPECT_EQ(platform::ui::gestureRecognizers(list->view()).size(), 1U) << "but keeps one swipe recognizer";
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_EQ(closeCalls, 1);
}

TEST_F(CollectionsFixture, SmartAlbumsShowPanoramasAndRawPhotos)
{
    struct Case {
        const char* file;
        QSize size;
    };
    // Panoramas are at least twice as wide as high; RAW photos are told by their suffix, in any case.
    const Case cases[] {
        { "Trip/dunes.png", { 600, 200 } },
        { "Trip/ridge.png", { 400, 200 } },
        { "Trip/almost.png", { 399, 200 } },
        { "Trip/tower.png", { 200, 600 } },
        { "Camera/frame.dng", { 60, 40 } },
        { "Camera/FRAME2.NEF", { 60, 40 } },
        { "Camera/frame.dng.txt", { 60, 40 } },
    };
    for (const Case& testCase : cases) {
        QImage image(testCase.size, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        ASSERT_TRUE(image.save(library.path(QString::fromLatin1(testCase.file)), "PNG")) << testCase.file;
    }
    show();
    ASSERT_TRUE(waitFor([this] { return !list->items(Section::media).empty(); }));
    EXPECT_EQ(titles(list->items(Section::media)),
        (QStringList { QStringLiteral("Videos (2)"), QStringLiteral("Panoramas (2)"),
            QStringLiteral("Screenshots (1)"), QStringLiteral("RAW (2)") }));
}

TEST_F(CollectionsFixture, ASwipeToTheRightOrDoneClosesTheEmbeddedList)
{
    show();
    ASSERT_TRUE(waitFor([this] { return !list->items(Section::album).empty(); }));
    QTreeWidget* tree = list->tableView();
    // Across a row: the swipe takes the touches, so the row is not chosen as well.
    const QRect row = tree->visualItemRect(tree->topLevelItem(1)->child(0));
    platform::ui::testing::mouseDrag(tree->viewport(), QPoint(20, row.center().y()),
        QPoint(tree->viewport()->width() - 20, row.center().y() + 4));
    EXPECT_EQ(closeCalls, 1);
    MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(navigation->viewControllers().size(), 1U);

    // A drag to the left is no swipe.
    platform::ui::testing::mouseDrag(tree->viewport(), QPoint(tree->viewport()->width() - 20, row.center().y()),
        QPoint(20, row.center().y()));
    EXPECT_EQ(closeCalls, 1);

    EXPECT_EQ(list->closeButton()->text(), QStringLiteral("Done"));
    QTest::mouseClick(list->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closeCalls, 2);
}

TEST_F(CollectionsFixture, APresentedListHasCancelAndNoSwipe)
{
    show(375, false);
    ASSERT_TRUE(waitFor([this] { return list->view()->isVisible() && list->closeButton() != nullptr; }));
    EXPECT_EQ(list->closeButton()->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(platform::ui::gestureRecognizers(list->view()).empty());
    QTest::mouseClick(list->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([this] { return chooser->presentedViewController() == nullptr; }));
    EXPECT_EQ(closeCalls, 0);

    // Escape does what Cancel does.
    show(375, false);
    ASSERT_TRUE(waitFor([this] { return list->view()->isVisible(); }));
    QTest::keyClick(list->tableView(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([this] { return chooser->presentedViewController() == nullptr; }));
    EXPECT_EQ(closeCalls, 0) << "the embedded list's close is not called";
}

TEST_F(CollectionsFixture, ARebuildOutlivingTheListStillCompletes)
{
    auto gone = std::make_shared<PhotoCollectionsTableViewController>(manager, subject, CloseCallback {});
    bool completed = false;
    gone->reloadCollections([&completed] { completed = true; });
    gone.reset();
    EXPECT_TRUE(waitFor([&completed] { return completed; }));
}

TEST(PhotoCollectionsTableViewCell, StaleThumbnailsAreDroppedAndOnesWithoutIdShown)
{
    GeneratedLibrary library;
    const auto album = platform::photos::folderAlbum(QStringLiteral("Trip"));
    const auto result = library.library->fetchAssets(album);
    ScriptedImageManager manager;
    PhotoCollectionsTableViewCell cell;
    cell.configure(album, result, result->count(), manager);
    const platform::photos::ImageRequestId first = cell.requestID();
    cell.configure(album, result, result->count(), manager);
    EXPECT_EQ(manager.cancelled, std::vector<platform::photos::ImageRequestId> { first });
    const platform::photos::ImageRequestId second = cell.requestID();
    manager.imageHandlers.at(first)(QImage(4, 4, QImage::Format_RGB32), { first, false, false, {} });
    MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_TRUE(cell.thumbnail().isNull());
    // Delivered from another thread, as the image manager does: shown once the main queue runs.
    std::thread([&] { manager.imageHandlers.at(second)(QImage(5, 5, QImage::Format_RGB32), { 0, false, false, {} }); })
        .join();
    EXPECT_TRUE(cell.thumbnail().isNull());
    ASSERT_TRUE(waitFor([&cell] { return !cell.thumbnail().isNull(); }));
    EXPECT_EQ(cell.thumbnail().width(), 5);
    EXPECT_EQ(cell.requestID(), 0);
}

TEST_F(CollectionsFixture, Screenshots)
{
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        host.setRootViewController(nullptr);
        show();
        ASSERT_TRUE(waitFor([this] {
            for (const Section section : PhotoCollectionsTableViewController::allSections) {
                for (int row = 0; row < static_cast<int>(list->items(section).size()); ++row) {
                    const auto* cell = list->cellAt(section, row);
                    if (cell == nullptr || cell->thumbnail().isNull()) {
                        return false;
                    }
                }
            }
            return !list->items(Section::album).empty();
        }));
        const bool light = appearance == platform::ui::Appearance::light;
        host.grab().save(platform::testing::artifactPath(
            QStringLiteral("photo-library-collections-%1.png").arg(light ? QStringLiteral("light") : QStringLiteral("dark"))));
    }
}

} // namespace
