#include <PhotoLibraryViews/PhotoLibraryCollectionViewController.hpp>
#include <PhotoLibraryViews/PhotoLibraryManager.hpp>

#include "AppearanceScreenshots.hpp"
#include "GeneratedLibrary.hpp"
#include "ScriptedImageManager.hpp"

#include <PersistentStore/MediaAssets.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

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
        { 834, 9, 90, 4 }, { 1024, 11, 90, 7 }, { 93, 1, 89, 2 }, { 0, 1, 1, 0 } };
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

TEST_F(GridFixture, ThePreheatWindowMovesOnlyPastAFifthOfTheView)
{
    PhotoLibraryManager manager(library.access(defaultManager));
    show(manager.photosFetchResult(), true, 375, 200);
    QScrollBar* bar = grid->gridView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 60);
    const double height = grid->gridView()->viewport()->height();
    bar->setValue(1);
    const QRectF first = grid->previousPreheatRect();
    EXPECT_DOUBLE_EQ(first.height(), 5 * height) << "the visible rows and two heights above and below";
    bar->setValue(1 + static_cast<int>(height / 5));
    EXPECT_EQ(grid->previousPreheatRect(), first) << "a fifth or less moves nothing";
    bar->setValue(bar->maximum());
    EXPECT_NE(grid->previousPreheatRect(), first);
    EXPECT_DOUBLE_EQ(grid->previousPreheatRect().top(), bar->maximum() - 2 * height);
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
