#include "TestSchema.hpp"

#include <sqlite3.h>

namespace objectstore_test {
namespace {

// Runs SQL on the store file through a connection of its own, as another process would.
void runOnFile(const QString& path, const char* sql)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, &error), SQLITE_OK) << (error != nullptr ? error : "");
    sqlite3_free(error);
    sqlite3_close(raw);
}

TEST_F(StoreTest, FailedSaveKeepsEveryChangeAndWritesNothing)
{
    auto store = open();
    Context& context = store->context();
    auto composition = context.insert("Composition");
    auto updated = context.insert("Layer");
    auto deleted = context.insert("Layer");
    composition->setToMany("layers", { updated, deleted });
    context.save();

    // The database refuses one row in the middle of the save, after others were written.
    runOnFile(store->filePath(),
        "CREATE TRIGGER refuse BEFORE INSERT ON e_Layer WHEN NEW.a_layerIndex = 13 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto before = context.insert("Layer");
    auto refused = context.insert("Layer");
    refused->setValue("layerIndex", 13);
    composition->setToMany("layers", { before, updated, refused });
    updated->setValue("layerIndex", 2);
    context.deleteObject(deleted);

    expectError(ObjectStoreError::saveFailed, [&] { context.save(); });
    EXPECT_TRUE(context.hasChanges());
    EXPECT_TRUE(before->objectId().isTemporary());
    EXPECT_TRUE(deleted->isDeleted());
    EXPECT_EQ(updated->integer("layerIndex"), 2);
    EXPECT_EQ(composition->toMany("layers"), (std::vector { before, updated, refused }));
    EXPECT_EQ(context.count({ "Layer" }), 3u);

    // Nothing of it reached the file.
    {
        runOnFile(store->filePath(), "DROP TRIGGER refuse");
        auto check = Store::open(store->directory(), "plumo3", testSchema(), testTransformers());
        EXPECT_EQ(check->context().count({ "Layer" }), 2u);
        EXPECT_EQ(check->context().count({ "Layer", Predicate::equals("layerIndex", 2) }), 0u);
    }

    // The same changes save once the cause is gone; or a rollback returns to the saved state.
    context.rollback();
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(before->context(), nullptr);
    EXPECT_FALSE(deleted->isDeleted());
    EXPECT_EQ(composition->toMany("layers"), (std::vector { updated, deleted }));
    EXPECT_TRUE(updated->value("layerIndex").isNull());
}

TEST_F(StoreTest, SaveSucceedsAfterTheCauseOfAFailureIsGone)
{
    auto store = open();
    Context& context = store->context();
    runOnFile(store->filePath(), "CREATE TRIGGER refuse BEFORE INSERT ON e_Layer BEGIN SELECT RAISE(ABORT, 'no'); END");
    auto layer = context.insert("Layer");
    auto filter = context.insert("Filter");
    layer->setToOne("filter", filter);
    expectError(ObjectStoreError::saveFailed, [&] { context.save(); });
    runOnFile(store->filePath(), "DROP TRIGGER refuse");
    context.save();
    EXPECT_FALSE(context.hasChanges());
    EXPECT_FALSE(layer->objectId().isTemporary());
    EXPECT_FALSE(filter->objectId().isTemporary());
    const QString uuid = *layer->string("uuid");
    store.reset();
    store = open();
    EXPECT_NE(byUuid(store->context(), "Layer", uuid)->toOne("filter"), nullptr);
}

TEST_F(StoreTest, SaveHooksRunOnlyAfterACommit)
{
    auto store = open();
    Context& context = store->context();
    auto element = std::dynamic_pointer_cast<TestElement>(context.insert("ImageElement"));
    runOnFile(
        store->filePath(), "CREATE TRIGGER refuse BEFORE INSERT ON e_Element BEGIN SELECT RAISE(ABORT, 'no'); END");
    expectError(ObjectStoreError::saveFailed, [&] { context.save(); });
    EXPECT_TRUE(element->savesSeenDeleted.empty());
    runOnFile(store->filePath(), "DROP TRIGGER refuse");
    context.save();
    EXPECT_EQ(element->savesSeenDeleted, std::vector { false });

    context.deleteObject(element);
    context.rollback();
    EXPECT_EQ(element->savesSeenDeleted, std::vector { false });

    context.deleteObject(element);
    context.save();
    EXPECT_EQ(element->savesSeenDeleted, (std::vector { false, true }));
    EXPECT_EQ(element->context(), nullptr);

    // Inserted and deleted before any save: nothing is written and no hook runs.
    auto passing = std::dynamic_pointer_cast<TestElement>(context.insert("TextElement"));
    context.deleteObject(passing);
    context.save();
    EXPECT_TRUE(passing->savesSeenDeleted.empty());
    EXPECT_EQ(context.count({ "Element" }), 0u);
}

} // namespace
} // namespace objectstore_test
