#include "ProjectValues.hpp"
#include "StoreSandbox.hpp"

#include <PersistentStore/DocumentRecords.hpp>

#include <CoreDataModel/ManagedElementDocument.hpp>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using namespace persistent_store;

// The drawing editor's document operations on the facade.
class DrawingDocumentOperations : public StoreSandbox {
protected:
    // A document of the editor that has never been stored.
    static model::DrawingSequenceDocument newDocument(const model::DrawingSequence& sequence, const QString& title)
    {
        return model::DrawingSequenceDocument(sequence, 24, 12, model::Color::solid(QColor(Qt::red)), 1, 0.25F, 8, 1,
            0, 3, std::nullopt, std::nullopt, false, false, 1, 5, 0, std::nullopt, std::nullopt,
            model::DrawingToolType::brush, std::nullopt, title, std::nullopt, { 0, 0 }, 1);
    }

    std::size_t documentCount() { return context().count(ManagedDrawingSequenceDocument::fetchRequest()); }

    std::shared_ptr<ManagedDrawingSequenceDocument> documentRecord(const model::DrawingSequenceDocument& document)
    {
        return std::dynamic_pointer_cast<ManagedDrawingSequenceDocument>(
            store().managedObject(*document.persistentStoreId()));
    }
};

TEST_F(DrawingDocumentOperations, ADocumentIsMadeOnlyWhenAsked)
{
    const model::DrawingSequence sequence = store().newDrawingSequence(store().mainStoreIdentifier());

    EXPECT_EQ(store().drawingSequenceDocument(sequence, false), std::nullopt);
    EXPECT_EQ(documentCount(), 0U);
    EXPECT_FALSE(context().hasChanges());

    const std::optional<model::DrawingSequenceDocument> made = store().drawingSequenceDocument(sequence, true);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->brushSize, 16) << "the defaults";
    EXPECT_EQ(made->drawingSequence, sequence);
    EXPECT_FALSE(made->persistentStoreId()->isEmpty());
    EXPECT_FALSE(context().hasChanges()) << "saved";

    const std::optional<model::DrawingSequenceDocument> again = store().drawingSequenceDocument(sequence, true);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again->persistentStoreId(), *made->persistentStoreId()) << "the stored one, not a second";
    EXPECT_EQ(documentCount(), 1U);
}

TEST_F(DrawingDocumentOperations, ASequenceTakesOneDocumentAndADocumentIsStoredOnce)
{
    const model::DrawingSequence sequence = store().newDrawingSequence(store().mainStoreIdentifier());
    const model::DrawingSequenceDocument document = newDocument(sequence, QStringLiteral("Sketch"));
    store().insertDrawingSequenceDocument(document);
    ASSERT_FALSE(document.persistentStoreId()->isEmpty());
    EXPECT_EQ(store().drawingSequenceDocument(sequence, false)->title, QStringLiteral("Sketch"));

    EXPECT_EQ(modelErrorOf([&] { store().insertDrawingSequenceDocument(document); }),
        ManagedModelError::drawingSequenceDocumentAlreadyInserted);
    const model::DrawingSequenceDocument second = newDocument(sequence, QStringLiteral("Other"));
    EXPECT_EQ(modelErrorOf([&] { store().insertDrawingSequenceDocument(second); }),
        ManagedModelError::drawingSequenceAlreadyHasDocument);
    EXPECT_TRUE(second.persistentStoreId()->isEmpty());
    EXPECT_EQ(documentCount(), 1U);
    EXPECT_FALSE(context().hasChanges());

    const model::DrawingSequence unstored(QUuid::createUuid(), {}, 15, std::nullopt, {});
    EXPECT_EQ(modelErrorOf([&] { store().insertDrawingSequenceDocument(newDocument(unstored, {})); }),
        ManagedModelError::persistentStoreIdNotFound);
}

TEST_F(DrawingDocumentOperations, TheGalleryThumbnailChangesOnlyWithNewBytes)
{
    const model::DrawingSequence sequence = store().newDrawingSequence(store().mainStoreIdentifier());
    const model::DrawingSequenceDocument document = newDocument(sequence, QStringLiteral("Sketch"));
    store().insertDrawingSequenceDocument(document);
    const model::GalleryDocument entry(
        QUuid::createUuid(), false, QDateTime::currentDateTimeUtc(), std::nullopt, QByteArray("old"), std::nullopt);
    const auto gallery = insertGalleryDocument(entry, documentRecord(document));
    context().save();

    const struct {
        const char* name;
        std::optional<QByteArray> thumbnail;
        QByteArray stored;
    } cases[] = {
        { "no bytes", std::nullopt, "old" },
        { "new bytes", QByteArray("new"), "new" },
        { "no bytes after new ones", std::nullopt, "new" },
    };
    for (const auto& c : cases) {
        model::DrawingSequenceDocument edited = document;
        edited.title = QString::fromLatin1(c.name);
        store().updateDrawingSequenceDocument(edited, emptyDrawingData(), c.thumbnail);
        EXPECT_FALSE(context().hasChanges()) << c.name;
        EXPECT_EQ(gallery->data("thumbnailData"), c.stored) << c.name;
        EXPECT_EQ(documentRecord(document)->string("title"), QString::fromLatin1(c.name));
    }
}

} // namespace
} // namespace persistent_store_test
