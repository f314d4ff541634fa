// The timeline over a project generated into a sandboxed store: the tiles show thumbnails that the thumbnail cache
// makes from the stored movie and picture, and the mouse and wheel edit the project, which is saved back.
#include "TimelineManagerScene.hpp"

#include "StoredProject/StoredProject.hpp"

#include <WorkerServices/StoreSources.hpp>

#include <Worker/DocumentEdits.hpp>
#include <Worker/ElementThumbnails.hpp>

#include <AppearanceScreenshots.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace composer_view_test {
namespace {

using composer_view_model::ComposerStateMutation;

constexpr int tolerance = 60;

// The tiles of one layer, by their index along it.
std::map<std::int64_t, const composer_view::TimelineThumbnailView*> tilesOf(
    const composer_view::TimelineViewController& controller, const QUuid& id)
{
    std::map<std::int64_t, const composer_view::TimelineThumbnailView*> tiles;
    for (const auto& entry : controller.layerTiles()) {
        if (entry.composedElementId == id) {
            for (const auto* tile : entry.tiles) {
                tiles[tile->index] = tile;
            }
        }
    }
    return tiles;
}

// The strip's y of the middle of a layer's row, from where its first tile shows.
int rowMiddle(const composer_view::TimelineViewController& controller, const QWidget* strip, const QUuid& id)
{
    const auto tiles = tilesOf(controller, id);
    EXPECT_FALSE(tiles.empty());
    return tiles.empty() ? -1 : tiles.begin()->second->mapTo(strip, QPoint(0, 22)).y();
}

bool showsColour(const composer_view::TimelineThumbnailView* tile, const QColor& colour)
{
    if (tile == nullptr || !tile->image()) {
        return false;
    }
    const QImage& image = *tile->image();
    return platform::testing::pixelMatches(image, image.width() / 2, image.height() / 2, colour, tolerance);
}

class TimelineStoredProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        media = stored_project::writeMedia();
        store = std::make_unique<persistent_store::PersistentStore>(
            stored_project::storeConfiguration(folder.filePath("store")));
        // A three-second clip on the top row, a two-second picture from the first second on the row under it.
        auto generated = timelineDocument({ timelineLayer(1, 0, { 0, 180 }, 180.0), timelineLayer(0, 60, { 0, 120 }) });
        store->insertCompositionDocument(
            generated, stored_project::recordInputs(generated.composition, media), store->mainStoreIdentifier());
        generatedComposition = generated.composition;
        worker_services::installStoreSources(*store);

        const auto stored = store->compositionDocument(*generated.persistentStoreId(), nullptr);
        ASSERT_EQ(stored.composition.composedElements.size(), 2U);
        for (const auto& layer : stored.composition.composedElements) {
            (layer.element.isVideoElement() ? videoId : pictureId) = layer.id;
        }
        document = worker::selectingComposedElement(stored, videoId);
        QDir().mkpath(folder.filePath("Thumbnails"));
        cache = thumbnail_cache::ThumbnailCache::make(folder.filePath("Thumbnails"), QSizeF(72, 45));
        auto source = std::make_shared<composer_view::TimelineThumbnailSource>();
        source->cache = cache.get();
        source->provider
            = [services = worker::ThumbnailServices::standard()](const model::ComposableElementWrapper& element) {
                  return worker::thumbnailProvider(element, services);
              };
        thumbnails = source;
    }

    void TearDown() override
    {
        worker::installStoredSources({});
        if (generatedComposition) {
            stored_project::removeMedia(media, *generatedComposition);
        }
    }

    // The project as the store holds it now.
    model::CompositionDocument storedDocument() const
    {
        return store->compositionDocument(*document->persistentStoreId(), nullptr);
    }

    QTemporaryDir folder;
    stored_project::ProjectMedia media;
    std::optional<model::Composition> generatedComposition;
    std::unique_ptr<persistent_store::PersistentStore> store;
    QUuid videoId;
    QUuid pictureId;
    std::optional<model::CompositionDocument> document;
    std::shared_ptr<thumbnail_cache::ThumbnailCache> cache;
    std::shared_ptr<const composer_view::TimelineThumbnailSource> thumbnails;
};

TEST_F(TimelineStoredProjectTest, TilesShowTheStoredMediaAndTheMouseEditsTheProject)
{
    // The editor opens the advanced timeline at one row; a tap on the lower toolbar opens it to 229 points.
    ManagerScene scene(*document, false, { 480, 45 }, 1000,
        { thumbnails, [this](const model::CompositionDocument& saved) { store->updateCompositionDocument(saved); } });
    QWidget* strip = &scene.controller->scrollView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scene.controller->view()->window(), 20000));
    scene.manager->toggleSingleLayerMode();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !scene.manager->isSingleLayerMode() && !scene.viewModel->isAnimating; }, 20000));
    ASSERT_EQ(scene.controller->view()->height(), 229);

    // The clip is red for 1.5 s, then blue; the picture is green. The thumbnails land in the cache's folder.
    const auto& controller = *scene.controller;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto clip = tilesOf(controller, videoId);
            const auto still = tilesOf(controller, pictureId);
            return clip.size() == 3 && showsColour(clip.at(0), Qt::red) && showsColour(clip.at(1), Qt::red)
                && showsColour(clip.at(2), Qt::blue) && still.size() == 2 && showsColour(still.at(0), Qt::green)
                && showsColour(still.at(1), Qt::green);
        },
        60000));
    EXPECT_FALSE(QDir(folder.filePath("Thumbnails")).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name).empty());
    EXPECT_TRUE(tilesOf(controller, pictureId).at(0)->isDimmed()) << "the picture is not selected";
    EXPECT_FALSE(tilesOf(controller, videoId).at(0)->isDimmed());
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        scene.controller->view()->update();
        QCoreApplication::processEvents();
        const QImage shot = scene.controller->view()->grab().toImage();
        shot.save(platform::testing::artifactPath(
            QStringLiteral("composer-timeline-stored-project-%1.png")
                .arg(appearance == platform::ui::Appearance::light ? "light" : "dark")));
    }

    // The wheel moves the playhead a notch (40 ticks) on.
    const auto tick0 = scene.viewModel->document().playheadTick;
    wheelOneNotchDown(strip);
    EXPECT_EQ(scene.viewModel->document().playheadTick, tick0 + 40);
    // Where a tick of the content shows in the strip.
    const auto xOf
        = [&](double tick) { return qRound(120 + 1.2 * tick - scene.controller->scrollView().contentOffset().x()); };

    // Hold on the picture and drag it half a second later into the top quarter of the clip's row: it becomes a
    // row of its own above the clip.
    const auto index0 = scene.viewModel->undoManager().currentIndex();
    const int pictureX = xOf(100);
    const int pictureY = rowMiddle(controller, strip, pictureId);
    const int aboveClipY = rowMiddle(controller, strip, videoId) - 22 + 5;
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(pictureX, pictureY));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.isDragging(); }, 20000));
    QTest::mouseMove(strip, QPoint(pictureX + 18, (pictureY + aboveClipY) / 2));
    QTest::mouseMove(strip, QPoint(pictureX + 36, aboveClipY));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(pictureX + 36, aboveClipY));
    const auto moved = scene.viewModel->document();
    EXPECT_EQ(scene.viewModel->undoManager().currentIndex(), index0 + 1);
    EXPECT_EQ(layerWithId(moved, pictureId).startTick, 90);
    EXPECT_EQ(layerWithId(moved, pictureId).layerIndex, 1);
    EXPECT_EQ(layerWithId(moved, videoId).layerIndex, 0);

    // Escape during a hold and drag of the clip restores the document.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scene.isDragging(); }, 20000));
    const int clipY = rowMiddle(controller, strip, videoId);
    EXPECT_GT(clipY, rowMiddle(controller, strip, pictureId)) << "the clip's row is under the picture's now";
    const int clipX = xOf(30);
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(clipX, clipY));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.isDragging(); }, 20000));
    QTest::mouseMove(strip, QPoint(clipX + 100, clipY));
    QTest::keyClick(strip, Qt::Key_Escape);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(clipX + 100, clipY));
    EXPECT_EQ(scene.viewModel->document(), moved);
    EXPECT_EQ(scene.viewModel->undoManager().currentIndex(), index0 + 1);

    // A click on the clip selects it; its end node (tick 180) then trims: 60 points earlier shortens it by 50
    // ticks, and dragging it past the clip's end stops at the clip's three seconds.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(xOf(30), clipY));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return scene.viewModel->document().selectedComposedElement->id == videoId; }, 20000));
    EXPECT_EQ(scene.viewModel->state().lastMutation, ComposerStateMutation::composedElementSelected);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scene.controller->isAnimating; }, 20000));
    struct Trim {
        int by;
        std::int64_t duration;
    };
    for (const auto& trim : { Trim { -60, 130 }, Trim { 120, 180 } }) {
        const auto clip = *scene.viewModel->document().selectedComposedElement;
        const int endX = xOf(static_cast<double>(clip.startTick + clip.duration()));
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(endX, clipY));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.isDragging(); }, 20000));
        EXPECT_EQ(scene.viewModel->state().lastMutation, ComposerStateMutation::composedElementTrimmed);
        QTest::mouseMove(strip, QPoint(endX + trim.by / 2, clipY));
        QTest::mouseMove(strip, QPoint(endX + trim.by, clipY));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(endX + trim.by, clipY));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scene.isDragging(); }, 20000));
        EXPECT_EQ(scene.viewModel->document().selectedComposedElement->duration(), trim.duration) << trim.by;
    }
    EXPECT_EQ(scene.viewModel->undoManager().currentIndex(), index0 + 4) << "the move, the selection, two trims";

    // The store holds the edits once the view model has saved them.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto stored = storedDocument();
            return layerWithId(stored, pictureId).startTick == 90 && layerWithId(stored, pictureId).layerIndex == 1;
        },
        20000));
}

} // namespace
} // namespace composer_view_test
