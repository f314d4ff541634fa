#include "TimelineFixtures.hpp"

#include <ComposerView/TimelineViewController.hpp>

#include <ThumbnailCache/ThumbnailCache.hpp>

#include <AppearanceScreenshots.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

namespace composer_view_test {
namespace {

using composer_view::makeLayout;
using composer_view::ThumbnailRefresh;
using composer_view::TimelineViewController;

// One grey picture for every element.
class StillThumbnail final : public model::ThumbnailProvider {
public:
    explicit StillThumbnail(QUuid id, QColor color = QColor(120, 160, 200)) : id_(id), color_(color) { }
    QUuid id() const override { return id_; }
    std::int64_t thumbnailCount() const override { return 1; }
    platform::async::Promise<std::map<std::int64_t, QImage>> thumbnails(
        const std::vector<std::int64_t>&, const QSizeF&) const override
    {
        return platform::async::Promise<std::map<std::int64_t, QImage>>::resolved({});
    }
    platform::reactive::Observable<model::IndexedThumbnail> thumbnails(const QSizeF&) const override
    {
        QImage image(144, 90, QImage::Format_ARGB32_Premultiplied);
        image.fill(color_);
        QPainter painter(&image);
        painter.setBrush(color_.darker(150));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(44, 17, 56, 56));
        return platform::reactive::Observable<model::IndexedThumbnail>::just({ 0, image });
    }
    platform::reactive::Observable<std::pair<QImage, std::int64_t>> thumbnailImages(const QSizeF&) const override
    {
        return platform::reactive::Observable<std::pair<QImage, std::int64_t>>::empty();
    }

private:
    QUuid id_;
    QColor color_;
};

struct TimelineScene {
    explicit TimelineScene(bool isSimpleUIStyle = false, QSize size = { 400, 137 })
        : controller(std::make_shared<TimelineViewController>(isSimpleUIStyle, source()))
        , isSimpleUIStyle(isSimpleUIStyle)
    {
        controller->view()->resize(size);
        controller->view()->show();
    }

    std::shared_ptr<const composer_view::TimelineThumbnailSource> source()
    {
        auto made = std::make_shared<composer_view::TimelineThumbnailSource>();
        made->cache = cache.get();
        made->provider = [](const model::ComposableElementWrapper& element) {
            return std::make_shared<StillThumbnail>(element.id());
        };
        return made;
    }

    void lay(const model::CompositionDocument& document, bool isSingleLayerMode = false)
    {
        const auto layout = makeLayout(
            document, nullptr, QSizeF(controller->view()->size()), isSimpleUIStyle, isSingleLayerMode);
        controller->updateLayout(document, layout, ThumbnailRefresh::none);
    }

    std::vector<const composer_view::TimelineThumbnailView*> tilesOf(const QUuid& id) const
    {
        for (const auto& entry : controller->layerTiles()) {
            if (entry.composedElementId == id) {
                return entry.tiles;
            }
        }
        return {};
    }

    std::shared_ptr<thumbnail_cache::ThumbnailCache> cache
        = thumbnail_cache::ThumbnailCache::make(std::nullopt, QSizeF(72, 45));
    std::shared_ptr<TimelineViewController> controller;
    bool isSimpleUIStyle;
};

std::vector<std::int64_t> indexes(const std::vector<const composer_view::TimelineThumbnailView*>& tiles)
{
    std::vector<std::int64_t> result;
    for (const auto* tile : tiles) {
        result.push_back(tile->index);
    }
    return result;
}

TEST(TimelineViewControllerTest, TilesCoverEachLayerWithinTheWindow)
{
    TimelineScene scene;
    // At playhead 0 the window runs to 960 + 400 / 1.2 = 1293 ticks.
    const auto sixty = timelineLayer(0, 0, { 0, 60 });
    const auto sixtyOne = timelineLayer(1, 0, { 0, 61 });
    const auto empty = timelineLayer(2, 0, { 0 });
    const auto nearEnd = timelineLayer(3, 1293 + 59, { 0, 120 });
    const auto pastEnd = timelineLayer(4, 1293 + 60, { 0, 120 });
    const auto long_ = timelineLayer(5, 0, { 0, 6000 });
    scene.lay(timelineDocument({ sixty, sixtyOne, empty, nearEnd, pastEnd, long_ }));
    EXPECT_EQ(scene.controller->tickWindow(), (std::pair<std::int64_t, std::int64_t> { 0, 1293 }));
    EXPECT_EQ(indexes(scene.tilesOf(sixty.id)), std::vector<std::int64_t> { 0 });
    EXPECT_EQ(indexes(scene.tilesOf(sixtyOne.id)), (std::vector<std::int64_t> { 0, 1 }));
    EXPECT_EQ(indexes(scene.tilesOf(empty.id)), std::vector<std::int64_t> { 0 });
    EXPECT_EQ(indexes(scene.tilesOf(nearEnd.id)), std::vector<std::int64_t> { 0 });
    EXPECT_TRUE(scene.tilesOf(pastEnd.id).empty());
    EXPECT_EQ(scene.tilesOf(long_.id).size(), 22u);
    EXPECT_EQ(TimelineViewController::tileFrame(sixty, 0, 100, 0, 45), QRectF(100, 0, 72, 45));
    EXPECT_NEAR(TimelineViewController::tileFrame(sixtyOne, 1, 100, 0, 45).width(), 1.2, 1e-9);
    EXPECT_EQ(TimelineViewController::tileFrame(empty, 0, 100, 0, 45).width(), 0);

    // Far along, the window starts 16 s before the visible start and only those tiles remain.
    auto document = timelineDocument({ long_ });
    document.playheadTick = 3000;
    scene.lay(document);
    const auto [start, end] = scene.controller->tickWindow();
    EXPECT_EQ(start, 3000 - 84 - 960);
    EXPECT_EQ(end, start + 1293);
    const auto tiles = indexes(scene.tilesOf(long_.id));
    EXPECT_EQ(tiles.front(), start / 60);
    EXPECT_EQ(tiles.back(), end / 60);
}

TEST(TimelineViewControllerTest, MergeKeepsTilesOfKeptLayers)
{
    TimelineScene scene;
    auto a = timelineLayer(0, 0);
    auto b = timelineLayer(1, 0);
    auto c = timelineLayer(2, 0);
    scene.lay(timelineDocument({ a, b, c }));
    const auto aTiles = scene.tilesOf(a.id);
    const auto cTiles = scene.tilesOf(c.id);

    // Swapped rows: same tiles, new frames.
    std::swap(a.layerIndex, c.layerIndex);
    scene.lay(timelineDocument({ c, b, a }));
    EXPECT_EQ(scene.tilesOf(a.id), aTiles);
    EXPECT_EQ(scene.tilesOf(c.id), cTiles);
    EXPECT_EQ(aTiles.front()->geometry().y(), 0) << "a is on the top row now";

    // b removed: its tiles go to the pool, the others stay.
    scene.lay(timelineDocument({ c, a }));
    EXPECT_EQ(scene.controller->layerTiles().size(), 2u);
    EXPECT_EQ(scene.tilesOf(a.id), aTiles);
    EXPECT_EQ(scene.tilesOf(c.id), cTiles);
    EXPECT_EQ(scene.controller->pooledTileCount(), 2u);

    // Nothing left: every tile is pooled and reset.
    scene.lay(timelineDocument({}));
    EXPECT_TRUE(scene.controller->layerTiles().empty());
    EXPECT_EQ(scene.controller->pooledTileCount(), 6u);
    EXPECT_EQ(aTiles.front()->index, -1);
    EXPECT_FALSE(aTiles.front()->isDimmed());
}

TEST(TimelineViewControllerTest, RowsOutsideTheLayoutLieFlatAtTheBottom)
{
    TimelineScene scene;
    const auto a = timelineLayer(0, 0);
    const auto b = timelineLayer(1, 0);
    const auto document = timelineDocument({ a, b });
    auto layout = makeLayout(document, nullptr, { 400, 137 }, false, false);
    layout.lastLayerIndex = 0;
    scene.controller->updateLayout(document, layout, ThumbnailRefresh::none);
    EXPECT_EQ(scene.tilesOf(b.id).front()->geometry(), QRect(100, 137, 72, 0));
}

TEST(TimelineViewControllerTest, DimmingAndSingleLayerMode)
{
    TimelineScene scene;
    const auto a = timelineLayer(0, 0);
    const auto b = timelineLayer(1, 0);
    auto document = timelineDocument({ a, b });
    scene.lay(document);
    EXPECT_FALSE(scene.tilesOf(a.id).front()->isDimmed());
    EXPECT_TRUE(scene.tilesOf(b.id).front()->isDimmed());
    scene.controller->updateDimming(b.id);
    EXPECT_TRUE(scene.tilesOf(a.id).front()->isDimmed());
    EXPECT_FALSE(scene.tilesOf(b.id).front()->isDimmed());

    document.selectedComposedElement.reset();
    scene.lay(document, true);
    for (const auto& entry : scene.controller->layerTiles()) {
        EXPECT_TRUE(entry.tiles.front()->isDimmed());
        EXPECT_TRUE(entry.tiles.front()->isHidden());
    }
}

TEST(TimelineViewControllerTest, OneRowTimelineInsetsToTheSelectedRowAndHidesItsMates)
{
    TimelineScene scene(false, { 400, 45 });
    const auto selected = timelineLayer(2, 0);
    const auto mate = timelineLayer(2, 200);
    auto document = timelineDocument({ selected, mate, timelineLayer(4, 0), timelineLayer(3, 0) });
    document.playheadTick = 90;
    scene.lay(document);
    scene.controller->updateContentInsetAndPlayhead(document);
    EXPECT_EQ(scene.controller->scrollView().scrollModel().contentInset().top, -92);
    EXPECT_EQ(scene.controller->scrollView().contentOffset().x(), 1.2 * 90);
    scene.controller->hideOthersOnSelectedLayer(document);
    EXPECT_TRUE(scene.tilesOf(mate.id).front()->isHidden());
    EXPECT_FALSE(scene.tilesOf(selected.id).front()->isHidden());
}

TEST(TimelineViewControllerTest, ALayerAfterAnHourCanBeScrolledTo)
{
    TimelineScene scene;
    const auto late = timelineLayer(0, 3700 * 60, { 0, 120 });
    auto document = timelineDocument({ late });
    document.playheadTick = late.startTick;
    scene.lay(document);
    scene.controller->scrollToSelectedComposedElement(document, false);
    EXPECT_DOUBLE_EQ(scene.controller->scrollView().contentOffset().x(), 1.2 * 3700 * 60);
    EXPECT_EQ(indexes(scene.tilesOf(late.id)), (std::vector<std::int64_t> { 0, 1 }));
    scene.controller->updateSelectedComposedElementView(document, nullptr);
    ASSERT_NE(scene.controller->selectedComposedElementView(), nullptr);
    EXPECT_TRUE(scene.controller->selectedComposedElementView()->isMarked());
}

TEST(TimelineViewControllerTest, AnimatedScrollEndsAnEarlierOne)
{
    TimelineScene scene;
    auto document = timelineDocument({ timelineLayer(0, 0, { 0, 6000 }) });
    scene.lay(document);
    document.playheadTick = 3000;
    scene.controller->scrollToSelectedComposedElement(document, true);
    EXPECT_TRUE(scene.controller->isAnimating);
    EXPECT_TRUE(scene.controller->isAnimatingVertically);
    document.playheadTick = 1000;
    scene.controller->scrollToSelectedComposedElement(document, true);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return scene.controller->scrollView().contentOffset().x() == 1.2 * 1000; }, 20000));
}

// The strip as the editor shows it: simple style compact and expanded, and the advanced style with a selection
// (its outline, bar and node markers) and the other layers dimmed.
TEST(TimelineViewControllerTest, Screenshots)
{
    const QColor colors[] = { QColor(231, 111, 81), QColor(42, 157, 143), QColor(233, 196, 106) };
    struct Shot {
        const char* name;
        bool isSimpleUIStyle;
        int height;
    };
    const std::vector<Shot> shots { { "composer-timeline-simple-67", true, 67 },
        { "composer-timeline-simple-137", true, 137 }, { "composer-timeline-advanced", false, 137 } };
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        std::map<QUuid, QColor> colourOfLayer;
        std::vector<std::shared_ptr<TimelineViewController>> controllers;
        std::vector<std::shared_ptr<thumbnail_cache::ThumbnailCache>> caches;
        platform::ui::testing::writeScreenshots(
            shot.name,
            [&](QWidget& window) {
                auto cache = thumbnail_cache::ThumbnailCache::make(std::nullopt, QSizeF(72, 45));
                auto layers = std::vector<model::ComposedElement> { timelineLayer(1, 0, { 0, 90, 200, 300 }),
                    timelineLayer(0, 150, { 0, 240 }), timelineLayer(2, 40, { 0, 180 }) };
                auto source = std::make_shared<composer_view::TimelineThumbnailSource>();
                source->cache = cache.get();
                std::map<QUuid, QColor> colorOf;
                for (std::size_t i = 0; i < layers.size(); ++i) {
                    colorOf[layers[i].element.id()] = colors[i];
                }
                source->provider = [colorOf](const model::ComposableElementWrapper& element) {
                    return std::make_shared<StillThumbnail>(element.id(), colorOf.at(element.id()));
                };
                for (const auto& layer : layers) {
                    cache->createThumbnails(source->provider(layer.element));
                }
                platform::async::MainQueue::runUntil(
                    [&] {
                        return std::all_of(layers.begin(), layers.end(), [&](const auto& layer) {
                            return cache->cachedThumbnail(layer.element.id(), 0).has_value();
                        });
                    },
                    std::chrono::seconds(20));
                auto controller = std::make_shared<TimelineViewController>(shot.isSimpleUIStyle, source);
                controller->view()->setParent(&window);
                controller->view()->setGeometry(0, 0, 480, shot.height);
                auto document = timelineDocument(layers);
                document.playheadTick = 120;
                const auto layout
                    = makeLayout(document, nullptr, { 480, static_cast<double>(shot.height) }, shot.isSimpleUIStyle, false);
                controller->updateContentInsetAndPlayhead(document);
                controller->updateLayout(document, layout, ThumbnailRefresh::none);
                if (shot.isSimpleUIStyle) {
                    controller->backgroundView().setHighlightedIndex(document.maxLayerCount - document.selectedLayerIndex - 1);
                }
                controller->updateSelectedComposedElementView(document, nullptr);
                controllers.push_back(controller);
                caches.push_back(cache);
                colourOfLayer.clear();
                for (std::size_t i = 0; i < layers.size(); ++i) {
                    colourOfLayer[layers[i].id] = colors[i];
                }
                return controller->view();
            },
            QSize(480, shot.height),
            [&](const QImage& image, platform::ui::Appearance) {
                // Every tile in sight shows its own layer's thumbnail (dimmed or not, its hue); some are in sight
                // in every style (the rows shown depend on the style's height).
                int layersSeen = 0;
                for (const auto& entry : controllers.back()->layerTiles()) {
                    SCOPED_TRACE(qPrintable(entry.composedElementId.toString()));
                    const QColor own = colourOfLayer.at(entry.composedElementId);
                    int seen = 0;
                    for (const auto* tile : entry.tiles) {
                        const QRect placed = platform::ui::testing::placedInWindow(*tile) & image.rect();
                        if (!tile->isVisible() || placed.width() < 20 || placed.height() < 20) {
                            continue;
                        }
                        const QColor shown = platform::ui::testing::averageColour(
                            image, QRect(placed.topLeft() + QPoint(6, 6), QSize(4, 4)));
                        EXPECT_NEAR(shown.hslHue(), own.hslHue(), 12) << tile->index;
                        ++seen;
                    }
                    layersSeen += seen > 0 ? 1 : 0;
                }
                EXPECT_GE(layersSeen, 1);
            });
    }
}

} // namespace
} // namespace composer_view_test
