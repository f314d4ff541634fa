// The two stored records of a drawing, with and without the editor's geometry cache, and the store's provider.
#include "DrawingFixtures.hpp"
#include "ProjectValues.hpp"
#include "StoreSandbox.hpp"

#include <Drawing/DrawingOperations.hpp>
#include <Drawing/DrawingStoreData.hpp>
#include <Drawing/RenderingData.hpp>
#include <Drawing/RenderingDataCacheRefresh.hpp>

#include <CoreDataModel/ManagedDrawing.hpp>

#include <gtest/gtest.h>

namespace {

using namespace drawing;
using namespace drawing_test;
using worker::RenderingDataCache;

// The loadable never loads here: it only carries the editor's cache.
class NoStoredDrawings final : public worker::StoredDrawingSource {
public:
    core_data_model::DrawingRenderingData drawingRenderingData(const model::PersistentStoreId&) override { return {}; }
    std::int32_t drawingVersion(const model::PersistentStoreId&) override { return 0; }
};

void settle()
{
    for (int depth = 0; depth < 4; ++depth) {
        RenderingDataCache::queue().syncBarrier([] {});
    }
}

class DrawingStoreDataTest : public ::testing::Test {
protected:
    FakeGraphicsSource store;
    DrawingThumbnailCache thumbnails { store.source(), [] { return 1.0; }, DrawingThumbnailCache::defaultByteBudget };

    model::Drawing threeShapes = [] {
        auto drawing = drawingOf(std::vector<model::DrawingElementWrapper> { square(0, 0, 10, Qt::red),
                                     model::Symbol { { square(5, 5, 10, Qt::green), square(20, 0, 4, Qt::blue) } } },
            41);
        drawing.bounds = QRectF(0, 0, 24, 15);
        return drawing;
    }();

    std::shared_ptr<worker::DrawingLoadable> loadableWithCache(const model::Drawing& drawing)
    {
        auto loadable = worker::DrawingLoadable::create(drawing, std::make_shared<NoStoredDrawings>());
        loadable->setCache(std::make_shared<RenderingDataCache>());
        return loadable;
    }
};

TEST_F(DrawingStoreDataTest, AnEmptyDrawing)
{
    const auto [graphics, rendering]
        = makeDrawingStoreData(drawingOf(std::vector<model::DrawingElementWrapper> {}, 3), nullptr, thumbnails);
    ASSERT_TRUE(graphics.shapesData);
    EXPECT_EQ(unarchivedElements(graphics), std::vector<model::DrawingElementWrapper> {});
    EXPECT_EQ(graphics.drawingVersion, 3);
    EXPECT_TRUE(graphics.thumbnailData);
    EXPECT_EQ(rendering.indexType, common::RenderingIndexType::uint16);
    EXPECT_TRUE(rendering.indexData && rendering.indexData->isEmpty());
    EXPECT_TRUE(rendering.vertexData && rendering.vertexData->isEmpty());
}

TEST_F(DrawingStoreDataTest, CachedAndDirectGiveTheSameBytes)
{
    const auto direct = makeDrawingStoreData(threeShapes, nullptr, thumbnails);
    EXPECT_EQ(unarchivedElements(direct.first), threeShapes.elements);
    EXPECT_EQ(direct.first.drawingVersion, 41);
    EXPECT_EQ(makeDrawingStoreData(threeShapes, nullptr, thumbnails).first.drawingVersion, 41);
    std::vector<core_data_model::DrawingRenderingData> parts;
    for (const auto& shape : shapes(threeShapes)) {
        parts.push_back(*renderingData(shape));
    }
    EXPECT_EQ(direct.second.vertexData, merging(parts).vertexData);
    EXPECT_EQ(direct.second.indexData, merging(parts).indexData);

    // A cache refreshed with two of the three shapes: the third is tessellated at save and then cached.
    const auto loadable = loadableWithCache(threeShapes);
    const DrawingLoadableMap map { { threeShapes.id, loadable } };
    const auto all = shapes(threeShapes);
    update(loadable->cache(), { all[0], all[2] });
    settle();
    const auto cached = makeDrawingStoreData(threeShapes, &map, thumbnails);
    EXPECT_EQ(cached.second.vertexData, direct.second.vertexData);
    EXPECT_EQ(cached.second.indexData, direct.second.indexData);
    EXPECT_EQ(cached.first.shapesData, direct.first.shapesData);
    settle();
    EXPECT_EQ(loadable->cache()->snapshot().size(), 3U);
}

TEST_F(DrawingStoreDataTest, WithoutTheDrawingsCacheNothingIsCached)
{
    const auto other = loadableWithCache(threeShapes);
    auto noCache = worker::DrawingLoadable::create(threeShapes, std::make_shared<NoStoredDrawings>());
    const DrawingLoadableMap elsewhere { { QUuid::createUuid(), other } };
    const DrawingLoadableMap cacheless { { threeShapes.id, noCache } };
    const auto direct = makeDrawingStoreData(threeShapes, nullptr, thumbnails);
    for (const auto* map : { &elsewhere, &cacheless }) {
        EXPECT_EQ(makeDrawingStoreData(threeShapes, map, thumbnails).second.vertexData, direct.second.vertexData);
    }
    settle();
    EXPECT_TRUE(other->cache()->snapshot().empty());
    EXPECT_FALSE(noCache->cache());
}

TEST_F(DrawingStoreDataTest, TheThumbnailIsFreshAndUnmarked)
{
    QImage old(8, 8, QImage::Format_ARGB32);
    old.fill(Qt::black);
    thumbnails.cache.insert(threeShapes.id, old);
    thumbnails.needsUpdate.insert(threeShapes.id);
    const auto [graphics, rendering] = makeDrawingStoreData(threeShapes, nullptr, thumbnails);
    const QImage stored = QImage::fromData(*graphics.thumbnailData);
    EXPECT_EQ(stored.size(), QSize(192, 192));
    EXPECT_FALSE(thumbnails.needsUpdate.contains(threeShapes.id));
}

TEST_F(DrawingStoreDataTest, TheProviderLoadsFirstAndRefusesWhatItCannotRead)
{
    const auto provider = makeDrawingStoreDataProvider(store.source(), thumbnails);
    auto unloaded = threeShapes;
    unloaded.elements.reset();
    store.data = storedElements(*threeShapes.elements);
    EXPECT_EQ(unarchivedElements(provider(unloaded).first), threeShapes.elements);

    store.data.reset(); // the store fails
    try {
        (void)provider(unloaded);
        ADD_FAILURE() << "an unreadable drawing was stored";
    } catch (const DrawingStoreDataException& error) {
        EXPECT_EQ(error.code(), DrawingStoreDataError::elementsNotLoaded);
    }
    core_data_model::DrawingGraphicsData damaged;
    damaged.shapesData = QByteArray("damaged");
    store.data = damaged;
    EXPECT_THROW((void)provider(unloaded), DrawingStoreDataException);
    // A loaded drawing never asks the store.
    const int reads = store.reads;
    EXPECT_EQ(provider(threeShapes).first.drawingVersion, 41);
    EXPECT_EQ(store.reads, reads);
}

class DrawingStoreDataInStore : public persistent_store_test::StoreSandbox { };

TEST_F(DrawingStoreDataInStore, ProjectsStoreTheirDrawingsAndAFailureLeavesTheStoreAsItWas)
{
    FakeGraphicsSource unreachable;
    DrawingThumbnailCache thumbnails(
        unreachable.source(), [] { return 1.0; }, DrawingThumbnailCache::defaultByteBudget);
    auto drawing
        = drawingOf(std::vector<model::DrawingElementWrapper> { square(0, 0, 10), square(3, 3, 2, Qt::blue) }, 6);
    drawing.bounds = QRectF(0, 0, 10, 10);
    const auto document
        = persistent_store_test::documentOf(persistent_store_test::compositionOf({ persistent_store_test::layerOf(
            model::DrawingSequence(QUuid::createUuid(), { drawing }, 12, std::nullopt, {}), 0) }));
    auto inputs = persistent_store_test::inputsFor(document.composition);
    inputs.storeDataProvider = makeDrawingStoreDataProvider(unreachable.source(), thumbnails);
    store().insertCompositionDocument(document, inputs, store().mainStoreIdentifier());
    const auto graphics = store().drawingGraphicsData(*drawing.persistentStoreId);
    EXPECT_EQ(unarchivedElements(graphics), drawing.elements);
    EXPECT_EQ(graphics.drawingVersion, 6);
    const auto rendering = store().drawingRenderingData(*drawing.persistentStoreId);
    EXPECT_EQ(rendering.vertexData, makeDrawingStoreData(drawing, nullptr, thumbnails).second.vertexData);

    // A drawing whose elements cannot be read makes the insert fail and roll back instead of storing it empty.
    const auto drawingsBefore = context().count(core_data_model::ManagedDrawing::fetchRequest());
    auto unreadable = drawingOf(std::nullopt);
    const auto broken
        = persistent_store_test::documentOf(persistent_store_test::compositionOf({ persistent_store_test::layerOf(
            model::DrawingSequence(QUuid::createUuid(), { unreadable }, 12, std::nullopt, {}), 0) }));
    auto brokenInputs = persistent_store_test::inputsFor(broken.composition);
    brokenInputs.storeDataProvider = makeDrawingStoreDataProvider(unreachable.source(), thumbnails);
    EXPECT_THROW(store().insertCompositionDocument(broken, brokenInputs, store().mainStoreIdentifier()),
        DrawingStoreDataException);
    EXPECT_EQ(context().count(core_data_model::ManagedDrawing::fetchRequest()), drawingsBefore);
    EXPECT_FALSE(context().hasChanges());
}

} // namespace
