#include "ProjectValues.hpp"
#include "StoreSandbox.hpp"

#include <CoreDataModel/ManagedComposedElement.hpp>

#include <Model/ComposedElement.hpp>

#include <QDir>
#include <QFile>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using namespace persistent_store;
namespace objectstore = platform::objectstore;
using StoreOperations = StoreSandbox;

TEST_F(StoreOperations, AGalleryEntryIsListedAndDeletedWithItsProject)
{
    model::CompositionDocument document = documentOf(compositionOf({ imageLayer(0) }));
    const model::GalleryDocument entry(QUuid::createUuid(), false, QDateTime::currentDateTimeUtc(), std::nullopt,
        QByteArray("png"), QStringLiteral("Project"));
    store().insertGalleryDocument(entry, document, inputsFor(document.composition), store().mainStoreIdentifier());
    EXPECT_EQ(*entry.elementDocumentPersistentStoreId(), *document.persistentStoreId());
    const std::vector<model::GalleryDocument> listed = store().galleryDocuments(store().mainStoreIdentifier());
    ASSERT_EQ(listed.size(), 1U);
    EXPECT_EQ(listed.front().id(), entry.id());
    ASSERT_TRUE(store().galleryDocument(*document.persistentStoreId()));

    store().deleteGalleryDocument(listed.front());
    EXPECT_TRUE(store().galleryDocuments(store().mainStoreIdentifier()).empty());
    EXPECT_EQ(context().count(ManagedComposition::fetchRequest()), 0U) << "the clean-up ran";
    EXPECT_EQ(context().count(ManagedComposedElement::fetchRequest()), 0U);
    // The image its layer showed is left for the next clean-up.
    ASSERT_TRUE(store().deleteOrphans());
    EXPECT_EQ(context().count(ManagedComposableElement::fetchRequest()), 0U);
}

TEST_F(StoreOperations, RecordsOfAnotherKindAndUnknownStoresAreRefused)
{
    model::CompositionDocument document = documentOf(compositionOf({}));
    store().insertCompositionDocument(document, inputsFor(document.composition), store().mainStoreIdentifier());
    const model::GalleryDocument wrong(QUuid::createUuid(), false, QDateTime::currentDateTimeUtc(), {}, {}, {});
    wrong.persistentStoreId()->setObjectIdentifier(
        *document.persistentStoreId()->objectIdentifier<objectstore::ObjectId>());
    EXPECT_EQ(modelErrorOf([&] { store().deleteGalleryDocument(wrong); }), ManagedModelError::persistentStoreIdTypeError);
    EXPECT_EQ(modelErrorOf([&] { std::ignore = store().galleryDocuments(QStringLiteral("nowhere")); }),
        ManagedModelError::persistentStoreIdInvalid);
    EXPECT_EQ(context().count(ManagedCompositionDocument::fetchRequest()), 1U);
}

TEST_F(StoreOperations, AProjectThatCannotBeStoredLeavesOnlyWhatCameBefore)
{
    // An unsaved change from before the call is saved first; then the image without a locator fails the insert
    // after the text layer's records were made, and those go again.
    auto camera = insert<ManagedCameraElement>();
    model::CompositionDocument document
        = documentOf(compositionOf({ layerOf(textElementValue(), 0), imageLayer(1) }));
    EXPECT_EQ(modelErrorOf([&] {
        store().insertCompositionDocument(document, RecordCreationInputs {}, store().mainStoreIdentifier());
    }),
        ManagedModelError::dataLocatorNotFound);
    EXPECT_FALSE(context().hasChanges());
    EXPECT_FALSE(camera->objectId().isTemporary()) << "saved before the insert";
    EXPECT_TRUE(document.persistentStoreId()->isEmpty());
    EXPECT_TRUE(document.composition.composedElements[0].persistentStoreId()->isEmpty());

    reopen();
    EXPECT_EQ(context().count(ManagedComposableElement::fetchRequest()), 1U) << "the camera alone";
    EXPECT_EQ(context().count(ManagedComposedElement::fetchRequest()), 0U);
    EXPECT_EQ(context().count(ManagedCompositionDocument::fetchRequest()), 0U);
}

TEST_F(StoreOperations, EveryCameraOfAStoreSharesOneRecord)
{
    const model::CameraElement first(QUuid::createUuid());
    const model::CameraElement second(QUuid::createUuid());
    store().insertCameraElement(first, store().mainStoreIdentifier());
    store().insertCameraElement(second, store().mainStoreIdentifier());
    EXPECT_EQ(*first.persistentStoreId(), *second.persistentStoreId());
    const model::CameraElement shared = store().cameraElement(store().mainStoreIdentifier());
    EXPECT_EQ(shared.id(), first.id());
    EXPECT_EQ(*shared.persistentStoreId(), *first.persistentStoreId());
}

TEST_F(StoreOperations, DataLocatorsOfTheMediaLayersAtEveryDepth)
{
    const model::Composition nested = compositionOf({ imageLayer(0) });
    model::CompositionDocument document = documentOf(compositionOf(
        { imageLayer(0), layerOf(model::CameraElement(QUuid::createUuid()), 1), layerOf(nested, 2) }));
    const RecordCreationInputs inputs = inputsFor(document.composition);
    store().insertCompositionDocument(document, inputs, store().mainStoreIdentifier());
    const auto locators = store().dataLocators(document.composition);
    ASSERT_EQ(locators.size(), 2U) << "nested compositions are entered";
    const QUuid image = document.composition.composedElements[0].element.id();
    EXPECT_EQ(locators.at(image), inputs.dataLocators.at(image));
    const QUuid nestedImage = nested.composedElements[0].element.id();
    EXPECT_EQ(locators.at(nestedImage), inputs.dataLocators.at(nestedImage));
    EXPECT_EQ(store().dataLocator(model::CameraElement(QUuid::createUuid())), std::nullopt);
}

class LegacyStoreCheck : public StoreSandbox {
protected:
    QString documents() const { return QDir(folder()).filePath(QStringLiteral("Documents")); }
    void put(const QString& name) { writeFile(QStringLiteral("Documents/") + name); }
    bool has(const QString& name) const { return QFile::exists(QDir(documents()).filePath(name)); }
};

TEST_F(LegacyStoreCheck, TheLegacyStoreWaitsUntilItsMigrationIsMarkedCompletedAndNothingIsDeleted)
{
    EXPECT_FALSE(store().needsLegacyMigration()) << "no legacy store";
    put(QStringLiteral("ZQCyclora.sqlite"));
    put(QStringLiteral("ZQCyclora.sqlite-wal"));
    put(QStringLiteral("notes.txt"));
    EXPECT_TRUE(store().needsLegacyMigration()) << "a legacy store beside an empty gallery";

    model::CompositionDocument document = documentOf(compositionOf({}));
    const model::GalleryDocument entry(QUuid::createUuid(), false, QDateTime::currentDateTimeUtc(), {}, {}, {});
    store().insertGalleryDocument(entry, document, inputsFor(document.composition), store().mainStoreIdentifier());
    EXPECT_TRUE(store().needsLegacyMigration()) << "projects in the new store do not make the earlier ones go";

    legacyMigrationCompleted = true;
    EXPECT_FALSE(store().needsLegacyMigration());
    for (const char* name : { "ZQCyclora.sqlite", "ZQCyclora.sqlite-wal", "notes.txt" }) {
        EXPECT_TRUE(has(QString::fromLatin1(name))) << name;
    }
}

} // namespace
} // namespace persistent_store_test
