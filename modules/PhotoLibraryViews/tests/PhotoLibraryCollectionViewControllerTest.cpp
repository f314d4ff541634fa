#include <PhotoLibraryViews/PhotoLibraryCollectionViewController.hpp>
#include <PhotoLibraryViews/PhotoLibraryManager.hpp>

#include "AppearanceScreenshots.hpp"
#include "GestureDriving.hpp"
#include "GeneratedLibrary.hpp"
#include "ScriptedImageManager.hpp"

#include <PersistentStore/MediaAssets.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/GestureRecognizer.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QScrollBar>
#include <QThread>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

using namespace photo_library_views;
using photo_library_views::testing::GeneratedLibrary;
using photo_library_views::testing::ScriptedImageManager;
using platform::async::MainQueue;

bool waitFor(const std::function<bool()>& condition)
{
    return MainQueue::runUntil(condition, std::chrono::seconds(30));
}

TEST(PhotoGridColumns, WholeColumnsFitTheWidth)
{
    struct Case {
        int width;
        int columns;
        int side;
        int inset;
    };
    const Case cases[] { { 320, 3, 104, 2 }, { 375, 4, 91, 2 }, { 414, 4, 101, 2 }, { 768, 8, 93, 5 },
        { 834, 9, 90, 4 }, { 1024, 11, 90, 7 }, { 93, 1, 89, 2 }, { 0, 1, 1, 0 },
        // A column more at every 92 points past the outer gap.
        { 185, 1, 181, 2 }, { 186, 2, 90, 2 }, { 369, 3, 120, 2 }, { 370, 4, 90, 2 } };
    for (const Case& testCase : cases) {
        const auto layout = PhotoLibraryCollectionViewController::itemLayout(testCase.width);
        EXPECT_EQ(layout.columns, testCase.columns) << testCase.width;
        EXPECT_EQ(layout.side, testCase.side) << testCase.width;
        EXPECT_EQ(layout.horizontalInset, testCase.inset) << testCase.width;
    }
}

// A grid inside a navigation stack inside a chooser (embedded), or at the root of a navigation stack of its own
// (presented), in a window of the given width.
class GridFixture : public ::testing::Test {
protected:
    void show(platform::photos::FetchResultPtr result, bool embedded, int width = 375, int height = 640)
    {
        grid = std::make_shared<PhotoLibraryCollectionViewController>(library.access(defaultManager), std::move(result),
            subject, [this] {
                ++closeCalls;
                return platform::async::Promise<void>::resolved();
            });
        navigation = std::make_shared<platform::ui::NavigationController>(grid);
        chooser = std::make_shared<platform::ui::ViewController>();
        auto* layout = new QVBoxLayout(chooser->view());
        layout->setContentsMargins(0, 0, 0, 0);
        host.setRootViewController(chooser);
        host.resize(width, height);
        ASSERT_TRUE(platform::testing::showActive(host));
        if (embedded) {
            chooser->embedChild(navigation, chooser->view());
        } else {
            chooser->present(navigation, false);
        }
        ASSERT_TRUE(waitFor([this] { return grid->gridView()->isVisible(); }));
        subscription = subject.subscribe([this](const asset_info::AssetInfo& info) { published.push_back(info); });
    }

    bool thumbnailsShown(int count)
    {
        return waitFor([this, count] {
            for (int index = 0; index < count; ++index) {
                const auto* cell = grid->gridView()->cellForItem(index);
                if (cell == nullptr || cell->contentView()->contents().isNull()) {
                    return false;
                }
            }
            return true;
        });
    }

    void click(int index)
    {
        PhotoGridView* view = grid->gridView();
        const QRect frame = view->frameOfItem(index).translated(0, -view->verticalScrollBar()->value());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, frame.center());
    }

    GeneratedLibrary library;
    std::shared_ptr<platform::photos::ImageManager> defaultManager
        = std::make_shared<platform::photos::CachingImageManager>();
    platform::reactive::PublishSubject<asset_info::AssetInfo> subject;
    platform::reactive::Disposable subscription;
    std::vector<asset_info::AssetInfo> published;
    int closeCalls = 0;
    platform::ui::WindowHost host;
    std::shared_ptr<platform::ui::ViewController> chooser;
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<PhotoLibraryCollectionViewController> grid;
};

TEST_F(GridFixture, PicksAnImageAndAMovieAsAUserDoes)
{
    // Rows enough to scroll, also where the camera samples were not fetched.
    for (int picture = 0; picture < 8; ++picture) {
        library.addPicture(QStringLiteral("Trip/more-%1.png").arg(picture), QColor::fromHsv(picture * 40, 160, 200),
            { 64, 48 });
    }
    PhotoLibraryManager manager(library.access(defaultManager));
    show(manager.photosFetchResult(), true, 375, 240);
    EXPECT_EQ(grid->gridView()->itemSide(), 91) << "four columns at 375 points ";
    ASSERT_TRUE(thumbnailsShown(4));

    QScrollBar* bar = grid->gridView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QWheelEvent wheel(QPointF(100, 100), grid->gridView()->mapToGlobal(QPointF(100, 100)), {}, { 0, -120 },
        Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->gridView()->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0);
    bar->setValue(0);

    const platform::photos::PhotoAsset picked = grid->fetchResult()->at(0);
    click(0);
    ASSERT_TRUE(waitFor([this] { return !published.empty(); }));
    ASSERT_EQ(published.size(), 1U);
    EXPECT_EQ(published[0].assetType, asset_info::AssetType::image);
    const auto parameters = published[0].parameterDictionary();
    const auto image = std::any_cast<asset_info::ImagePointer>(parameters.at(asset_info::AssetParameterKey::image()));
    EXPECT_FALSE(image->isNull());
    const auto photo = std::any_cast<asset_info::AssetObjectPointer>(
        parameters.at(asset_info::AssetParameterKey::phAsset()));
    EXPECT_TRUE(photo->isEqual(persistent_store::PhotoAssetObject(picked)));
    EXPECT_TRUE(grid->gridView()->isVisible()) << "an embedded grid stays";

    host.setRootViewController(nullptr);
    show(manager.videosFetchResult(), true);
    ASSERT_EQ(grid->fetchResult()->count(), 2);
    ASSERT_TRUE(thumbnailsShown(2));
    published.clear();
    QTest::keyClick(grid->gridView(), Qt::Key_Right);
    QTest::keyClick(grid->gridView(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return !published.empty(); }));
    EXPECT_EQ(published[0].assetType, asset_info::AssetType::video);
    const auto movie = std::any_cast<asset_info::AssetObjectPointer>(
        published[0].parameterDictionary().at(asset_info::AssetParameterKey::avAsset()));
    const auto* file = dynamic_cast<const persistent_store::MovieAssetObject*>(movie.get());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->path(), grid->fetchResult()->at(0).path);

    QTest::keyClick(grid->gridView(), Qt::Key_Escape);
    QTest::keyClick(grid->gridView(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(closeCalls, 2) << "Escape and Alt+Left are the right swipe";
}

TEST_F(GridFixture, TapsCancelRestartAndDeliverOnlyTheLastRequest)
{
    auto scripted = std::make_shared<ScriptedImageManager>();
    defaultManager = scripted;
    PhotoLibraryManager manager(library.access(defaultManager));
    show(manager.photosFetchResult(), false);
    const auto deliver = [&](platform::photos::ImageRequestId id) {
        scripted->deliverImage(id, QImage(8, 8, QImage::Format_RGB32));
    };
    const auto progress = [&](platform::photos::ImageRequestId id, double fraction) {
        bool stop = false;
        scripted->imageProgress.at(id)(fraction, stop);
    };

    click(0);
    ASSERT_FALSE(scripted->imageHandlers.empty());
    const auto first = scripted->imageHandlers.rbegin()->first;
    progress(first, 0.4);
    ProgressRingView* firstRing = grid->gridView()->cellForItem(0)->progressView();
    ASSERT_TRUE(waitFor([&] { return firstRing->isVisible(); }));
    EXPECT_FLOAT_EQ(firstRing->progress, 0.4F);

    click(1);
    const auto second = scripted->imageHandlers.rbegin()->first;
    EXPECT_EQ(scripted->cancelled, std::vector<platform::photos::ImageRequestId> { first });
    EXPECT_FALSE(firstRing->isVisible()) << "the first item's ring goes with its request";
    EXPECT_EQ(grid->requestedItem(), 1);

    click(1);
    const auto restarted = scripted->imageHandlers.rbegin()->first;
    EXPECT_NE(restarted, second);
    progress(restarted, 0.1);
    ProgressRingView* secondRing = grid->gridView()->cellForItem(1)->progressView();
    ASSERT_TRUE(waitFor([&] { return secondRing->isVisible() && secondRing->progress == 0.1F; }));

    deliver(restarted);
    ASSERT_TRUE(waitFor([&] { return !published.empty(); }));
    MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(published.size(), 1U) << "only the last request is delivered";
    EXPECT_FALSE(secondRing->isVisible());
    EXPECT_TRUE(waitFor([&] { return !grid->gridView()->isVisible(); })) << "a presented grid goes after a pick";
}

TEST_F(GridFixture, ProgressAndResultsFromOtherThreadsApplyOnTheMainThread)
{
    auto scripted = std::make_shared<ScriptedImageManager>();
    defaultManager = scripted;
    PhotoLibraryManager manager(library.access(defaultManager));
    show(manager.photosFetchResult(), true);
    std::vector<bool> onMainThread;
    subscription = subject.subscribe([&](const asset_info::AssetInfo& info) {
        published.push_back(info);
        onMainThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    });
    click(0);
    const auto request = scripted->imageHandlers.rbegin()->first;
    ProgressRingView* ring = grid->gridView()->cellForItem(0)->progressView();
    std::thread([&] {
        bool stop = false;
        scripted->imageProgress.at(request)(0.5, stop);
    }).join();
    EXPECT_FALSE(ring->isVisible()) << "the ring waits for the main queue";
    ASSERT_TRUE(waitFor([&] { return ring->isVisible() && ring->progress == 0.5F; }));
    std::thread([&] { scripted->deliverImage(request, QImage(8, 8, QImage::Format_RGB32)); }).join();
    EXPECT_TRUE(published.empty());
    ASSERT_TRUE(waitFor([&] { return !published.empty(); }));
    EXPECT_EQ(onMainThread, std::vector<bool> { true });
    EXPECT_FALSE(ring->isVisible());
}

TEST_F(GridFixture, LeavingTheScreenCancelsTheDownload)
{
    auto scripted = std::make_shared<ScriptedImageManager>();
    defaultManager = scripted;
    PhotoLibraryManager manager(library.access(defaultManager));
    show(manager.photosFetchResult(), true);
    click(2);
    const auto request = scripted->imageHandlers.rbegin()->first;
    navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    EXPECT_EQ(scripted->cancelled, std::vector<platform::photos::ImageRequestId> { request });
    MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(published.empty());
}

TEST_F(GridFixture, AFileAddedWhileShownMovesTheOthersAlong)
{
    PhotoLibraryManager manager(library.access(defaultManager));
    show(manager.photosFetchResult(), true);
    ASSERT_TRUE(thumbnailsShown(3));
    const int before = grid->fetchResult()->count();
    std::vector<PhotoLibraryAssetCollectionViewCell*> cells;
    for (int index = 0; index < 3; ++index) {
        cells.push_back(grid->gridView()->cellForItem(index));
    }
    library.addPicture(QStringLiteral("Trip/new.png"), QColor(250, 40, 120));
    ASSERT_TRUE(waitFor([&] { return grid->fetchResult()->count() == before + 1; }));
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(grid->gridView()->cellForItem(index + 1), cells[static_cast<std::size_t>(index)])
            << "kept cells move along instead of the grid reloading";
    }
    ASSERT_TRUE(thumbnailsShown(1));
    EXPECT_EQ(grid->previousPreheatRect(), QRectF()) << "a change resets the cache window";
}

// What the grid does with a report of the library: cells move along, changed ones on screen get their
// thumbnails again, and a change too big to animate reloads the grid.
TEST_F(GridFixture, ChangesMoveRefreshOrReloadTheCells)
{
    using platform::photos::LibraryItem;
    using Listing = std::vector<LibraryItem>;
    using platform::photos::FetchResult;
    for (int picture = 0; picture < 12; ++picture) {
        library.addPicture(QStringLiteral("Trip/more-%1.png").arg(picture), QColor::fromHsv(picture * 30, 160, 200));
    }
    const auto find = [](Listing& listing, const platform::photos::PhotoAsset& asset) -> LibraryItem& {
        return *std::find_if(listing.begin(), listing.end(),
            [&asset](const LibraryItem& item) { return item.asset.localIdentifier == asset.localIdentifier; });
    };
    const auto newItems = [](Listing& listing, const FetchResult& shown, int count) {
        for (int index = 0; index < count; ++index) {
            const QString name = QStringLiteral("new-%1").arg(index);
            listing.push_back(LibraryItem { { name, platform::photos::MediaType::image, { 64, 48 },
                                                shown.at(0).creationDate.addSecs(60 + index), name + ".png" },
                QStringLiteral("Trip"), false, 1, 1 });
        }
    };
    enum class Outcome { untouched, moved, refreshed, reloaded };
    struct Case {
        const char* name;
        std::function<void(Listing&, const FetchResult&)> change;
        Outcome outcome;
        // Where the item shown at an old index is now, when items move; the items on screen asked again because
        // they changed (a move by creation date is a change too).
        std::function<int(int)> newIndexOf;
        std::set<int> refreshed;
    };
    const Case cases[] {
        { "a report without changes", [](Listing&, const FetchResult&) {}, Outcome::untouched, {}, {} },
        { "an insert", [&](Listing& listing, const FetchResult& shown) { newItems(listing, shown, 1); },
            Outcome::moved, [](int index) { return index + 1; }, {} },
        { "a removal",
            [](Listing& listing, const FetchResult& shown) {
                std::erase_if(listing, [&shown](const LibraryItem& item) {
                    return item.asset.localIdentifier == shown.at(0).localIdentifier;
                });
            },
            Outcome::moved, [](int index) { return index - 1; }, {} },
        { "a move",
            [&](Listing& listing, const FetchResult& shown) {
                find(listing, shown.at(2)).asset.creationDate = shown.at(0).creationDate.addSecs(60);
            },
            Outcome::moved, [](int index) { return index == 2 ? 0 : index < 2 ? index + 1 : index; }, { 0 } },
        { "changed items on and off screen",
            [&](Listing& listing, const FetchResult& shown) {
                for (const int index : { 1, 2, shown.count() - 1 }) {
                    find(listing, shown.at(index)).modified += 1000;
                }
            },
            Outcome::refreshed, {}, { 1, 2 } },
        { "more changes than animate well",
            [&](Listing& listing, const FetchResult& shown) { newItems(listing, shown, 600); }, Outcome::reloaded,
            {}, {} },
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        host.setRootViewController(nullptr);
        PhotoLibraryManager manager(library.access(defaultManager));
        show(manager.photosFetchResult(), true, 375, 240);
        PhotoGridView* view = grid->gridView();
        // Once the grid has its width and every cell on screen its thumbnail.
        ASSERT_TRUE(waitFor([view] {
            const std::vector<int> shown = view->indexesOfItems(view->bounds());
            return std::all_of(shown.begin(), shown.end(), [view](int index) {
                const auto* cell = view->cellForItem(index);
                return cell != nullptr && cell->contentView()->tag == 0 && !cell->contentView()->contents().isNull();
            });
        }));
        const std::vector<int> onScreen = view->indexesOfItems(view->bounds());
        const platform::photos::FetchResultPtr before = grid->fetchResult();
        ASSERT_EQ(view->cellForItem(before->count() - 1), nullptr) << "the last item is off screen";
        std::map<int, PhotoLibraryAssetCollectionViewCell*> cells;
        for (const int index : onScreen) {
            cells[index] = view->cellForItem(index);
        }

        Listing listing = library.library->items();
        testCase.change(listing, *before);
        grid->handleLibraryChange(platform::photos::LibraryChange(std::move(listing)));

        const std::vector<int> nowOnScreen = view->indexesOfItems(view->bounds());
        const auto asked = [view](int index) { return view->cellForItem(index)->contentView()->tag != 0; };
        switch (testCase.outcome) {
        case Outcome::untouched:
            EXPECT_EQ(grid->fetchResult(), before);
            EXPECT_FALSE(std::any_of(nowOnScreen.begin(), nowOnScreen.end(), asked));
            break;
        case Outcome::moved:
            EXPECT_TRUE(view->isAnimating());
            for (const auto& [index, cell] : cells) {
                const int now = testCase.newIndexOf(index);
                if (std::find(nowOnScreen.begin(), nowOnScreen.end(), now) != nowOnScreen.end()) {
                    EXPECT_EQ(view->cellForItem(now), cell) << index << " -> " << now;
                    EXPECT_EQ(asked(now), testCase.refreshed.contains(now)) << "only a changed item's cell asks again";
                }
            }
            break;
        case Outcome::refreshed:
            EXPECT_FALSE(view->isAnimating());
            for (const int index : nowOnScreen) {
                EXPECT_EQ(view->cellForItem(index), cells[index]);
                EXPECT_EQ(asked(index), testCase.refreshed.contains(index)) << index;
            }
            break;
        case Outcome::reloaded:
            EXPECT_FALSE(view->isAnimating());
            EXPECT_EQ(grid->fetchResult()->count(), before->count() + 600);
            EXPECT_TRUE(std::all_of(nowOnScreen.begin(), nowOnScreen.end(), asked)) << "every cell is filled again";
            break;
        }
    }
}

TEST_F(GridFixture, ASwipeToTheRightClosesAnEmbeddedGridWithoutPicking)
{
    PhotoLibraryManager manager(library.access(defaultManager));
    show(manager.photosFetchResult(), true);
    ASSERT_TRUE(thumbnailsShown(4));
    // Appearing again keeps the one recognizer.
    navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    navigation->popViewController(false);
    ASSERT_TRUE(waitFor([this] { return grid->gridView()->isVisible(); }));
    EXPECT_EQ(platform::ui::gestureRecognizers(grid->view()).size(), 1U);
    PhotoGridView* view = grid->gridView();
    const QRect first = view->frameOfItem(0);
    const QRect last = view->frameOfItem(3);
    platform::ui::testing::mouseDrag(view->viewport(), first.center(), last.center());
    EXPECT_EQ(closeCalls, 1);
    MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(published.empty()) << "the swipe takes the touches from the cells";
    EXPECT_FALSE(grid->requestedItem());
}

TEST_F(GridFixture, ThePreheatWindowMovesOnlyPastAFifthOfTheView)
{
    // Enough rows that the window cannot hold them all.
    for (int picture = 0; picture < 48; ++picture) {
        library.addPicture(QStringLiteral("Trip/more-%1.png").arg(picture), QColor::fromHsv(picture * 7, 160, 200),
            { 64, 48 });
    }
    PhotoLibraryManager manager(library.access(defaultManager));
    show(manager.photosFetchResult(), true, 375, 200);
    QScrollBar* bar = grid->gridView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 60);
    const double height = grid->gridView()->viewport()->height();
    // The thumbnails made ahead are exactly those of the items inside the window.
    const auto cachedAreTheWindow = [this] {
        const std::size_t inside = grid->gridView()->indexesOfItems(grid->previousPreheatRect()).size();
        return waitFor([this, inside] { return grid->imageManager().cachedImageCount() == inside; });
    };
    bar->setValue(1);
    const QRectF first = grid->previousPreheatRect();
    EXPECT_DOUBLE_EQ(first.height(), 5 * height) << "the visible rows and two heights above and below";
    EXPECT_TRUE(cachedAreTheWindow());
    bar->setValue(1 + static_cast<int>(height / 5));
    EXPECT_EQ(grid->previousPreheatRect(), first) << "a fifth or less moves nothing";
    bar->setValue(static_cast<int>(height));
    EXPECT_DOUBLE_EQ(grid->previousPreheatRect().top(), height - 2 * height);
    EXPECT_TRUE(cachedAreTheWindow()) << "the strip below is added";
    bar->setValue(bar->maximum());
    EXPECT_NE(grid->previousPreheatRect(), first);
    EXPECT_DOUBLE_EQ(grid->previousPreheatRect().top(), bar->maximum() - 2 * height);
    EXPECT_TRUE(cachedAreTheWindow()) << "the strip above is let go";
    EXPECT_LT(grid->imageManager().cachedImageCount(), static_cast<std::size_t>(grid->fetchResult()->count()));
}

TEST_F(GridFixture, MovieCellsCarryTheBadgeBand)
{
    PhotoLibraryManager manager(library.access(defaultManager));
    show(manager.videosFetchResult(), true);
    ASSERT_TRUE(thumbnailsShown(2));
    const QImage shown = grid->gridView()->cellForItem(0)->contentView()->grab().toImage();
    // The frame is one colour; the band over the bottom 18 points darkens it to 60 %.
    const QColor frame = shown.pixelColor(shown.width() / 2, shown.height() / 4);
    const QColor band = shown.pixelColor(shown.width() / 2, shown.height() - 4);
    EXPECT_NEAR(band.red(), frame.red() * 0.6, 12);
    EXPECT_NEAR(band.green(), frame.green() * 0.6, 12);
    EXPECT_NEAR(band.blue(), frame.blue() * 0.6, 12);
}

TEST_F(GridFixture, Screenshots)
{
    PhotoLibraryManager manager(library.access(defaultManager));
    for (const int width : { 375, 1024 }) {
        for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
            const platform::ui::testing::AppearanceScope scope(appearance);
            host.setRootViewController(nullptr);
            show(manager.photosFetchResult(), true, width);
            ASSERT_TRUE(thumbnailsShown(grid->fetchResult()->count()));
            const bool light = appearance == platform::ui::Appearance::light;
            host.grab().save(platform::testing::artifactPath(QStringLiteral("photo-library-grid-%1-%2.png")
                                                                 .arg(width)
                                                                 .arg(light ? QStringLiteral("light")
                                                                            : QStringLiteral("dark"))));
        }
    }
}

} // namespace
