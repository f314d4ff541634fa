#include "StoreSandbox.hpp"

#include <PersistentStore/DrawingRecords.hpp>

#include <CoreDataModel/CodedAttributes.hpp>

#include <Model/DrawingElementWrapper.hpp>

#include <platform/archive/KeyedArchiver.hpp>
#include <platform/async/MainQueue.hpp>

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using namespace persistent_store;
namespace archive = platform::archive;
using DrawingRecords = StoreSandbox;

model::Drawing loadedDrawing(QRectF bounds, std::int32_t version, QUuid id = QUuid::createUuid())
{
    return model::Drawing(id, bounds, std::vector<model::DrawingElementWrapper> {}, version);
}

// Data whose bytes name the drawing's version, and a count of calls.
struct CountingProvider {
    int calls = 0;
    DrawingStoreDataProvider provider()
    {
        return [this](const model::Drawing& drawing) {
            ++calls;
            const QByteArray tag = QByteArray::number(drawing.version);
            return std::pair { DrawingGraphicsData { 0, "shapes" + tag, "png" + tag },
                DrawingRenderingData { common::RenderingIndexType::uint32, QByteArray(8, 'i'), QByteArray(24, 'v') } };
        };
    }
};

TEST_F(DrawingRecords, InsertStoresTheDataOnceAndReusesARecordWithTheSameUuid)
{
    CountingProvider counting;
    const model::Drawing drawing = loadedDrawing({ 1, 2, 30, 40 }, 4);
    auto record = insertDrawing(drawing, counting.provider(), context());
    EXPECT_EQ(record->integer("byteCount"), 32);
    EXPECT_EQ(record->dataLocator(), std::nullopt);
    const model::Drawing changed(drawing.id, { 0, 0, 1, 1 }, std::nullopt, 9);
    EXPECT_EQ(insertDrawing(changed, counting.provider(), context()), record);
    EXPECT_EQ(counting.calls, 1);

    context().save();
    bindPersistentStoreIds(*record, drawing);
    const model::Drawing read = readDrawing(*record, nullptr);
    EXPECT_EQ(read, drawing);
    EXPECT_FALSE(read.elements.has_value());
    const DrawingGraphicsData graphics = graphicsDataValue(*record);
    EXPECT_EQ(graphics.drawingVersion, 4);
    EXPECT_EQ(graphics.shapesData, QByteArray("shapes4"));
    const DrawingRenderingData rendering = renderingDataValue(*record);
    EXPECT_EQ(rendering.indexType, common::RenderingIndexType::uint32);
    EXPECT_EQ(rendering.indexCount(), 2);
    EXPECT_EQ(rendering.vertexCount(), 2);
}

TEST_F(DrawingRecords, AThrowingProviderLeavesItsErrorWithTheCaller)
{
    const DrawingStoreDataProvider failing
        = [](const model::Drawing&) -> std::pair<DrawingGraphicsData, DrawingRenderingData> {
        throw std::runtime_error("tessellation failed");
    };
    EXPECT_THROW(insertDrawing(loadedDrawing({ 0, 0, 1, 1 }, 1), failing, context()), std::runtime_error);
}

TEST_F(DrawingRecords, UpdatesWriteOnlyWhatChanged)
{
    struct Case {
        const char* name;
        QRectF bounds;
        std::int32_t version;
        bool loaded;
        bool withProvider;
        QRectF expectedBounds;
        std::int64_t expectedVersion;
        int expectedCalls;
    };
    const QRectF stored(0, 0, 10, 10);
    const QRectF moved(5, 5, 10, 10);
    const Case cases[] = {
        { "NotLoaded", moved, 2, false, true, stored, 1, 0 },
        { "SameVersionNewBounds", moved, 1, true, true, moved, 1, 0 },
        { "NewVersionNoProvider", moved, 2, true, false, moved, 1, 0 },
        { "NewVersionWithProvider", stored, 2, true, true, stored, 2, 1 },
        { "Unchanged", stored, 1, true, true, stored, 1, 0 },
    };
    for (const Case& c : cases) {
        CountingProvider counting;
        const QUuid id = QUuid::createUuid();
        auto record = insertDrawing(loadedDrawing(stored, 1, id), counting.provider(), context());
        context().save();
        counting.calls = 0;
        const model::Drawing value
            = c.loaded ? loadedDrawing(c.bounds, c.version, id) : model::Drawing(id, c.bounds, std::nullopt, c.version);
        const DrawingStoreDataProvider provider = counting.provider();
        updateDrawing(*record, value, c.withProvider ? &provider : nullptr);
        EXPECT_EQ(record->bounds(), c.expectedBounds) << c.name;
        EXPECT_EQ(record->integer("version"), c.expectedVersion) << c.name;
        EXPECT_EQ(counting.calls, c.expectedCalls) << c.name;
        EXPECT_EQ(record->hasChanges(), c.expectedBounds != stored || c.expectedVersion != 1) << c.name;
        if (c.expectedCalls > 0) {
            EXPECT_EQ(graphicsDataValue(*record).shapesData, QByteArray("shapes2")) << c.name;
        }
        context().rollback();
    }
    auto record = insertDrawing(loadedDrawing(stored, 1), CountingProvider().provider(), context());
    EXPECT_EQ(modelErrorOf([&] { updateDrawing(*record, loadedDrawing(stored, 1), nullptr); }),
        ManagedModelError::uuidNotMatched);
}

TEST_F(DrawingRecords, AnEmptyDrawingIsSavedAndReadsBackEmpty)
{
    auto record = insertEmptyDrawing(context());
    EXPECT_FALSE(context().hasChanges());
    const model::Drawing drawing = readDrawing(*record, nullptr);
    EXPECT_TRUE(coded::isNullRect(drawing.bounds));
    EXPECT_EQ(drawing.version, 0);
    const DrawingGraphicsData graphics = graphicsDataValue(*record);
    EXPECT_EQ(graphics.shapesData, std::nullopt);
    EXPECT_EQ(graphics.thumbnailData, std::nullopt);
    const DrawingRenderingData rendering = renderingDataValue(*record);
    EXPECT_EQ(rendering.indexData, std::nullopt);
    EXPECT_EQ(rendering.vertexData, std::nullopt);
}

TEST_F(DrawingRecords, StoredIndexTypesOtherThanTheTwoAreRefusedWhenThereIsData)
{
    auto record = insertEmptyDrawing(context());
    auto rendering = record->toOne("renderingData");
    rendering->setValue("indexType", 7);
    EXPECT_EQ(renderingDataValue(*record).indexType, common::RenderingIndexType::uint16);
    rendering->setValue("indexData", QByteArray(4, 'i'));
    EXPECT_EQ(modelErrorOf([&] { std::ignore = renderingDataValue(*record); }),
        ManagedModelError::renderingDataIndexTypeNotFound);
}

TEST_F(DrawingRecords, ReadsReleaseTheDataRecordsOnALaterTurn)
{
    auto record = insertDrawing(loadedDrawing({ 0, 0, 1, 1 }, 1), CountingProvider().provider(), context());
    context().save();
    const auto rendering = record->toOne("renderingData");
    std::ignore = renderingDataValue(*record);
    EXPECT_FALSE(rendering->isFault());
    platform::async::MainQueue::drain();
    EXPECT_TRUE(rendering->isFault());
}

TEST_F(DrawingRecords, OneCacheBuildsADrawingOnce)
{
    auto record = insertDrawing(loadedDrawing({ 0, 0, 1, 1 }, 1), CountingProvider().provider(), context());
    context().save();
    ElementCache cache;
    const model::Drawing first = readDrawing(*record, &cache);
    const model::Drawing second = readDrawing(*record, &cache);
    EXPECT_EQ(first.persistentStoreId, second.persistentStoreId);
    EXPECT_NE(readDrawing(*record, nullptr).persistentStoreId, first.persistentStoreId);
}

TEST_F(DrawingRecords, BindingRecordsOrChecksTheObjectId)
{
    const model::Drawing drawing = loadedDrawing({ 0, 0, 1, 1 }, 1);
    auto record = insertDrawing(drawing, CountingProvider().provider(), context());
    auto other = insertDrawing(loadedDrawing({ 0, 0, 1, 1 }, 1), CountingProvider().provider(), context());
    context().save();
    bindPersistentStoreIds(*record, drawing);
    bindPersistentStoreIds(*record, drawing);
    model::Drawing sameUuid = drawing;
    sameUuid.persistentStoreId = model::PersistentStoreId::make(other->objectId());
    EXPECT_EQ(modelErrorOf([&] { bindPersistentStoreIds(*record, sameUuid); }),
        ManagedModelError::persistentStoreIdNotMatched);
    EXPECT_EQ(modelErrorOf([&] { bindPersistentStoreIds(*other, drawing); }), ManagedModelError::uuidNotMatched);
}

QByteArray resourceArchive(std::optional<archive::ArchiveObject> indexType, bool withIndexData, bool withVertexData)
{
    archive::ObjectDictionary dictionary;
    if (indexType) {
        dictionary.entries.emplace_back(archive::ArchiveObject::string("indexType"), *indexType);
    }
    if (withIndexData) {
        dictionary.entries.emplace_back(
            archive::ArchiveObject::string("indexData"), archive::ArchiveObject::data(QByteArray(6, 'i')));
    }
    if (withVertexData) {
        dictionary.entries.emplace_back(
            archive::ArchiveObject::string("vertexData"), archive::ArchiveObject::data(QByteArray(12, 'v')));
    }
    return archive::archivedData(archive::ArchiveObject::dictionary(dictionary));
}

TEST_F(DrawingRecords, RenderingDataComesFromANamedResource)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool valid;
    };
    const auto integer = [](std::int64_t value) { return std::optional(archive::ArchiveObject::integer(value)); };
    const Case cases[] = {
        { "Valid", resourceArchive(integer(1), true, true), true },
        { "IndexTypeTwo", resourceArchive(integer(2), true, true), false },
        { "IndexTypeText", resourceArchive(archive::ArchiveObject::string("1"), true, true), false },
        { "NoIndexType", resourceArchive(std::nullopt, true, true), false },
        { "NoVertexData", resourceArchive(integer(0), true, false), false },
        { "NoIndexData", resourceArchive(integer(0), false, true), false },
        { "NotAnArchive", QByteArrayLiteral("triangles"), false },
        { "RootNotADictionary", archive::archivedData(archive::ArchiveObject::string("x")), false },
    };
    auto record = insertEmptyDrawing(context());
    const QString resources = QDir(folder()).filePath("resources");
    QDir().mkpath(resources);
    const ResourceLocator locator = [&resources](const QString& name) -> std::optional<QString> {
        const QString path = QDir(resources).filePath(name);
        return QFile::exists(path) ? std::optional(path) : std::nullopt;
    };
    for (const Case& c : cases) {
        QFile file(QDir(resources).filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        record->setDataLocator(model::DataLocator::resourceName(c.name));
        if (c.valid) {
            const DrawingRenderingData data = renderingDataValue(*record, locator);
            EXPECT_EQ(data.indexType, common::RenderingIndexType::uint32);
            EXPECT_EQ(data.vertexCount(), 1);
        } else {
            EXPECT_EQ(modelErrorOf([&] { std::ignore = renderingDataValue(*record, locator); }),
                ManagedModelError::resourceError)
                << c.name;
        }
    }
    record->setDataLocator(model::DataLocator::resourceName("missing"));
    EXPECT_EQ(
        modelErrorOf([&] { std::ignore = renderingDataValue(*record, locator); }), ManagedModelError::resourceError);
    record->setDataLocator(model::DataLocator::localIdentifier("photo"));
    EXPECT_EQ(modelErrorOf([&] { std::ignore = renderingDataValue(*record, locator); }),
        ManagedModelError::locatorTypeInvalid);
}

} // namespace
} // namespace persistent_store_test
