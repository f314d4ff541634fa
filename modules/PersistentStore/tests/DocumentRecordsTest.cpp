#include "StoreSandbox.hpp"

#include <PersistentStore/DocumentRecords.hpp>
#include <PersistentStore/DrawingSequenceRecords.hpp>

#include <Model/DrawingElementWrapper.hpp>

#include <limits>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using namespace persistent_store;
using DocumentRecords = StoreSandbox;

struct StoredSequence {
    std::shared_ptr<ManagedDrawingSequence> record;
    model::DrawingSequence value;
};

StoredSequence storedSequence(platform::objectstore::Context& context)
{
    auto record = insertEmptyDrawingSequence(context);
    return { record, readDrawingSequence(*record, nullptr) };
}

TEST_F(DocumentRecords, ADocumentInsertedWithoutValueReadsBackWithTheDefaults)
{
    const StoredSequence sequence = storedSequence(context());
    auto record = insertDrawingSequenceDocument(std::nullopt, sequence.record);
    EXPECT_FALSE(context().hasChanges());
    const model::DrawingSequenceDocument document = readDrawingSequenceDocument(*record, sequence.value);
    EXPECT_EQ(document.brushSize, 16);
    EXPECT_EQ(document.eraserSize, 16);
    EXPECT_EQ(document.fillColor, model::Color::solid(ManagedDrawingSequenceDocument::systemBlue()));
    EXPECT_EQ(document.flowerInnerCurvePercent, 1.0F);
    EXPECT_EQ(document.flowerOuterCurvePercent, 1.0F);
    EXPECT_EQ(document.flowerInnerRadiusPercent, 0.25F);
    EXPECT_EQ(document.flowerNumberOfPoints, 8);
    EXPECT_EQ(document.polygonInnerRadiusPercent, 1.0F);
    EXPECT_EQ(document.polygonNumberOfPoints, 5);
    EXPECT_EQ(document.ghostBefore, 3);
    EXPECT_EQ(document.ghostAfter, 0);
    EXPECT_EQ(document.selectedDrawingIndex, 0);
    EXPECT_EQ(document.selectedTool, model::DrawingToolType::brush);
    EXPECT_EQ(document.imageFormat, std::nullopt);
    EXPECT_EQ(document.imageQuality, std::nullopt);
    EXPECT_EQ(document.videoFileFormat, std::nullopt);
    EXPECT_FALSE(document.locked);
    EXPECT_FALSE(document.isPressureEnabled);
    EXPECT_EQ(document.title, std::nullopt);
    EXPECT_EQ(document.tags, std::nullopt);
    EXPECT_EQ(document.viewCenter, QPointF(0, 0));
    EXPECT_EQ(document.viewScale, 1.0);
    EXPECT_EQ(document.selectedElementIndexSet, std::nullopt);
    EXPECT_FALSE(document.persistentStoreId()->isEmpty());
}

TEST_F(DocumentRecords, AStoredViewScaleOutsideThePinchsBoundsFailsTheRead)
{
    const StoredSequence sequence = storedSequence(context());
    auto record = insertDrawingSequenceDocument(std::nullopt, sequence.record);
    const struct {
        double viewScale;
        bool read;
    } cases[] {
        { 1e6, false },
        { model::DrawingSequenceDocument::largestViewScale + 0.5, false },
        { 0, false },
        { -5, false },
        { std::numeric_limits<double>::quiet_NaN(), false },
        { model::DrawingSequenceDocument::largestViewScale, true },
        { 0.05, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewScale);
        record->setValue("viewScale", c.viewScale);
        if (c.read) {
            EXPECT_EQ(readDrawingSequenceDocument(*record, sequence.value).viewScale, c.viewScale);
        } else {
            EXPECT_EQ(modelErrorOf([&] { std::ignore = readDrawingSequenceDocument(*record, sequence.value); }),
                ManagedModelError::elementDocumentInvalid);
        }
    }
}

TEST_F(DocumentRecords, WritingTheStoredDocumentChangesNothingAndAnEditIsSaved)
{
    const StoredSequence sequence = storedSequence(context());
    auto record = insertDrawingSequenceDocument(std::nullopt, sequence.record);
    // An unknown tool code reads as brush and is then not rewritten.
    record->setValue("selectedToolStr", "zz");
    context().save();
    model::DrawingSequenceDocument document = readDrawingSequenceDocument(*record, sequence.value);
    updateDrawingSequenceDocument(*record, document, nullptr);
    EXPECT_EQ(record->string("selectedToolStr"), QStringLiteral("zz"));

    document.title = QStringLiteral("Walk cycle");
    document.fillColor = model::Color::clear();
    document.viewScale = 2.5;
    document.drawingSequence.framesPerSecond = 8;
    updateDrawingSequenceDocument(*record, document, nullptr);
    EXPECT_FALSE(context().hasChanges());
    reopen();
    auto reopened = std::dynamic_pointer_cast<ManagedDrawingSequenceDocument>(
        context().fetch(ManagedDrawingSequenceDocument::fetchRequest()).front());
    auto reopenedSequence = std::dynamic_pointer_cast<ManagedDrawingSequence>(reopened->toOne("drawingSequence"));
    const model::DrawingSequenceDocument read
        = readDrawingSequenceDocument(*reopened, readDrawingSequence(*reopenedSequence, nullptr));
    EXPECT_EQ(read, document);
}

TEST_F(DocumentRecords, AFailedDocumentWriteRollsBackAndReports)
{
    const StoredSequence sequence = storedSequence(context());
    auto record = insertDrawingSequenceDocument(std::nullopt, sequence.record);
    model::DrawingSequenceDocument document = readDrawingSequenceDocument(*record, sequence.value);
    document.title = QStringLiteral("lost?");
    document.drawingSequence.drawings.push_back(
        model::Drawing(QUuid::createUuid(), {}, std::vector<model::DrawingElementWrapper> {}, 1));
    EXPECT_EQ(modelErrorOf([&] { updateDrawingSequenceDocument(*record, document, nullptr); }),
        ManagedModelError::drawingNotFound);
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(record->string("title"), std::nullopt);

    record->setToOne("drawingSequence", nullptr);
    ASSERT_TRUE(persistent_store::PersistentStore::saveIfChanged(context()));
    EXPECT_EQ(modelErrorOf([&] { updateDrawingSequenceDocument(*record, document, nullptr); }),
        ManagedModelError::drawingSequenceNotFound);

    // A record without a context is reported, not left unsaved in silence.
    auto deleted = insertDrawingSequenceDocument(std::nullopt, insertEmptyDrawingSequence(context()));
    context().deleteObject(deleted);
    context().save();
    EXPECT_EQ(modelErrorOf([&] { updateDrawingSequenceDocument(*deleted, document, nullptr); }),
        ManagedModelError::managedObjectContextNotFound);
}

TEST_F(DocumentRecords, GalleryEntriesInsertReadRepairAndBind)
{
    auto elementDocument = insert<ManagedCompositionDocument>();
    elementDocument->setValue("title", "Beach");
    const QDateTime edited(QDate(2025, 3, 1), QTime(10, 30), Qt::UTC);
    const model::GalleryDocument value(
        QUuid::createUuid(), true, edited, std::nullopt, QByteArray("png"), std::nullopt);
    auto record = insertGalleryDocument(value, elementDocument);
    EXPECT_EQ(modelErrorOf([&] { bindPersistentStoreId(*record, value); }), ManagedModelError::temporaryObjectId);
    context().save();
    bindPersistentStoreId(*record, value);
    bindPersistentStoreId(*record, value);

    const model::GalleryDocument read = readGalleryDocument(*record);
    EXPECT_EQ(read.id(), value.id());
    EXPECT_TRUE(read.isTutorial);
    EXPECT_EQ(read.lastEditedDate, edited);
    EXPECT_EQ(read.title, QStringLiteral("Beach"));
    EXPECT_EQ(read.thumbnailData, QByteArray("png"));
    EXPECT_EQ(*read.persistentStoreId(), *value.persistentStoreId());

    // Writing compares no ids: date and thumbnail go in, uuid and tutorial flag stay.
    model::GalleryDocument other(
        QUuid::createUuid(), false, edited.addDays(1), std::nullopt, std::nullopt, std::nullopt);
    updateGalleryDocument(*record, other);
    EXPECT_EQ(record->uuid("uuid"), value.id());
    EXPECT_EQ(record->boolean("tutorial"), true);
    EXPECT_EQ(record->date("lastEditedDate"), edited.addDays(1));
    EXPECT_EQ(record->data("thumbnailData"), std::nullopt);
    context().save();
    updateGalleryDocument(*record, other);
    EXPECT_FALSE(context().hasChanges());

    // A missing uuid is repaired once and saved; a missing date reads as now and is not stored.
    record->setValue("uuid", platform::objectstore::Value());
    record->setValue("lastEditedDate", platform::objectstore::Value());
    context().save();
    const QUuid repaired = readGalleryDocument(*record).id();
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(readGalleryDocument(*record).id(), repaired);
    EXPECT_EQ(record->date("lastEditedDate"), std::nullopt);

    auto unlinked = insert<ManagedGalleryDocument>();
    EXPECT_EQ(modelErrorOf([&] { std::ignore = readGalleryDocument(*unlinked); }),
        ManagedModelError::elementDocumentNotFound);
    model::GalleryDocument foreign = value;
    EXPECT_EQ(modelErrorOf([&] { bindPersistentStoreId(*unlinked, foreign); }),
        ManagedModelError::persistentStoreIdNotMatched);
}

} // namespace
} // namespace persistent_store_test
