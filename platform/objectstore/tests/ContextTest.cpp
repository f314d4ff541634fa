#include "TestSchema.hpp"

#include <QDir>

#include <sqlite3.h>

namespace objectstore_test {
namespace {

TEST_F(StoreTest, OneLiveObjectPerRow)
{
    const auto store = open();
    Context& context = store->context();
    auto layer = context.insert("Layer");
    auto image = context.insert("ImageElement");
    layer->setToOne("element", image);
    context.save();

    const auto fetchedTwice = context.fetch({ "Layer" });
    ASSERT_EQ(fetchedTwice.size(), 1u);
    EXPECT_EQ(fetchedTwice.front(), layer);
    EXPECT_EQ(context.fetch({ "Layer" }).front(), layer);
    EXPECT_EQ(context.object(layer->objectId()), layer);
    EXPECT_EQ(context.fetch({ "Element" }).front(), image);
    EXPECT_EQ(image->toMany("referringLayers").front(), layer);

    // Still one object after it was turned back into a fault and loaded again.
    context.refresh(layer);
    EXPECT_TRUE(layer->isFault());
    EXPECT_EQ(context.fetch({ "Layer" }).front(), layer);
    EXPECT_EQ(layer->toOne("element"), image);
}

TEST_F(StoreTest, ObjectsAreMadeAsTheEntityClassAndGetTheirInsertHook)
{
    const auto store = open();
    auto image = store->context().insert("ImageElement");
    ASSERT_NE(std::dynamic_pointer_cast<TestElement>(image), nullptr);
    EXPECT_EQ(image->string("uuid")->size(), 36);
    EXPECT_EQ(*image->string("uuid"), image->string("uuid")->toUpper());
    EXPECT_EQ(std::dynamic_pointer_cast<TestElement>(store->context().insert("Filter")), nullptr);
}

TEST_F(StoreTest, IdsAreTemporaryUntilTheFirstSaveThenPermanentAndResolveAfterReopening)
{
    QString uri;
    QString storeIdentifier;
    {
        const auto store = open();
        storeIdentifier = store->identifier();
        auto image = store->context().insert("ImageElement");
        const ObjectId temporary = image->objectId();
        EXPECT_TRUE(temporary.isTemporary());
        EXPECT_FALSE(temporary.storeIdentifier().has_value());
        EXPECT_EQ(store->context().object(temporary), image);

        store->context().save();
        const ObjectId permanent = image->objectId();
        EXPECT_FALSE(permanent.isTemporary());
        EXPECT_EQ(permanent.storeIdentifier(), storeIdentifier);
        EXPECT_NE(permanent, temporary);
        EXPECT_EQ(permanent, image->objectId());
        expectError(ObjectStoreError::objectNotFound, [&] { (void)store->context().object(temporary); });

        uri = permanent.uriRepresentation();
        EXPECT_TRUE(uri.startsWith("x-plumo-store://" + storeIdentifier + "/ImageElement/p")) << uri.toStdString();
        image->setValue("locator", "kept");
        store->context().save();
    }
    const auto store = open();
    const ObjectId id = store->context().objectIdForUri(uri);
    EXPECT_EQ(id.uriRepresentation(), uri);
    const auto image = store->context().object(id);
    EXPECT_EQ(image->entityName(), "ImageElement");
    EXPECT_EQ(image->string("locator"), "kept");
}

TEST_F(StoreTest, UrisOfMissingRowsAndOtherTextResolveToCleanErrors)
{
    const auto store = open();
    const auto other = open(QUuid::createUuid().toString(QUuid::WithoutBraces));
    Context& context = store->context();
    auto image = context.insert("ImageElement");
    auto foreign = other->context().insert("ImageElement");
    context.save();
    other->context().save();
    const QString deletedUri = image->objectId().uriRepresentation();
    context.deleteObject(image);
    context.save();

    expectError(ObjectStoreError::objectNotFound, [&] { (void)context.objectIdForUri(deletedUri); });
    expectError(ObjectStoreError::objectNotFound,
        [&] { (void)context.objectIdForUri(foreign->objectId().uriRepresentation()); });
    QString wrongEntity = deletedUri;
    wrongEntity.replace("ImageElement", "Layer");
    expectError(ObjectStoreError::objectNotFound, [&] { (void)context.objectIdForUri(wrongEntity); });
    QString unknownEntity = deletedUri;
    unknownEntity.replace("ImageElement", "Unknown");
    expectError(ObjectStoreError::objectNotFound, [&] { (void)context.objectIdForUri(unknownEntity); });
    for (const QString& text :
        { QString(), QStringLiteral("x-plumo-store://nothing"), QStringLiteral("http://example.com/ImageElement/p1"),
            deletedUri + QStringLiteral("/extra"), QString(deletedUri).replace("/p", "/p-") }) {
        expectError(ObjectStoreError::invalidObjectUri, [&] { (void)context.objectIdForUri(text); });
    }
}

TEST_F(StoreTest, NumbersOfDeletedRowsAreNeverGivenAgain)
{
    const auto store = open();
    Context& context = store->context();
    auto first = context.insert("Layer");
    context.save();
    const QString uri = first->objectId().uriRepresentation();
    context.deleteObject(first);
    context.save();
    auto second = context.insert("Layer");
    context.save();
    EXPECT_NE(second->objectId().uriRepresentation(), uri);
    expectError(ObjectStoreError::objectNotFound, [&] { (void)context.objectIdForUri(uri); });
}

TEST_F(StoreTest, ObjectIdsCompareAndHashByValue)
{
    const auto store = open();
    auto a = store->context().insert("Layer");
    auto b = store->context().insert("Layer");
    store->context().save();
    EXPECT_EQ(a->objectId(), a->objectId());
    EXPECT_LT(a->objectId(), b->objectId());
    EXPECT_EQ(std::hash<ObjectId>()(a->objectId()), std::hash<ObjectId>()(a->objectId()));
    EXPECT_EQ(ObjectId::fromUri(a->objectId().uriRepresentation()), a->objectId());
}

TEST_F(StoreTest, RollbackDropsInsertsRestoresValuesAndRelationshipsAndRevivesDeletes)
{
    const auto store = open();
    Context& context = store->context();
    auto composition = context.insert("Composition");
    auto kept = context.insert("Layer");
    auto removed = context.insert("Layer");
    kept->setValue("layerIndex", 1);
    composition->setToMany("layers", { kept, removed });
    context.save();

    auto added = context.insert("Layer");
    composition->insertIntoToMany("layers", added, 0);
    kept->setValue("layerIndex", 7);
    context.deleteObject(removed);
    EXPECT_EQ(composition->toMany("layers"), (std::vector { added, kept }));
    EXPECT_TRUE(context.hasChanges());

    context.rollback();
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(added->context(), nullptr);
    EXPECT_FALSE(removed->isDeleted());
    EXPECT_EQ(kept->integer("layerIndex"), 1);
    EXPECT_EQ(composition->toMany("layers"), (std::vector { kept, removed }));
    EXPECT_EQ(removed->toOne("composition"), composition);
    EXPECT_EQ(context.count({ "Layer" }), 2u);
}

TEST_F(StoreTest, RefreshTurnsAnUnchangedObjectIntoAFaultAndKeepsChangedOnes)
{
    const auto store = open();
    Context& context = store->context();
    auto sample = context.insert("Sample");
    sample->setValue("bytes", QByteArray(1000, 'x'));
    context.refresh(sample); // unsaved: stays as it is
    EXPECT_FALSE(sample->isFault());
    context.save();

    context.refresh(sample);
    EXPECT_TRUE(sample->isFault());
    EXPECT_EQ(sample->data("bytes"), QByteArray(1000, 'x'));
    EXPECT_FALSE(sample->isFault());

    sample->setValue("text", "pending");
    context.refresh(sample);
    EXPECT_EQ(sample->string("text"), "pending");
    EXPECT_TRUE(context.hasChanges());
}

TEST_F(StoreTest, PerformAndWaitRunsAtOnceAndNests)
{
    const auto store = open();
    Context& context = store->context();
    std::vector<int> order;
    context.performAndWait([&] {
        order.push_back(1);
        context.performAndWait([&] {
            context.insert("Sample");
            order.push_back(2);
        });
        context.save();
        order.push_back(3);
    });
    EXPECT_EQ(order, (std::vector { 1, 2, 3 }));
    EXPECT_EQ(context.count({ "Sample" }), 1u);
}

TEST_F(StoreTest, ChangeListsNameTheirObjects)
{
    const auto store = open();
    Context& context = store->context();
    auto updated = context.insert("Sample");
    auto deleted = context.insert("Sample");
    context.save();
    EXPECT_FALSE(context.hasChanges());
    auto inserted = context.insert("Sample");
    updated->setValue("text", "x");
    context.deleteObject(deleted);
    EXPECT_EQ(context.insertedObjects(), std::vector { inserted });
    EXPECT_EQ(context.updatedObjects(), std::vector { updated });
    EXPECT_EQ(context.deletedObjects(), std::vector { deleted });
}

TEST_F(StoreTest, RowDeletedBehindTheContextReadsAsNotFound)
{
    const auto store = open();
    Context& context = store->context();
    auto sample = context.insert("Sample");
    context.save();
    context.refresh(sample);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(store->filePath().toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "DELETE FROM e_Sample", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    expectError(ObjectStoreError::objectNotFound, [&] { (void)sample->value("text"); });
}

} // namespace
} // namespace objectstore_test
