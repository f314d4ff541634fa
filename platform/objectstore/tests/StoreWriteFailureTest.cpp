// A store held exclusively whose files stop taking writes in the middle of a run, as a file made unwritable or a full
// disk does: saves fail with an error and keep their changes, nothing faults, and the changes save once writing works
// again.
#include "FailingWrites.hpp"
#include "TestSchema.hpp"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace objectstore_test {
namespace {

class StoreWriteFailure : public StoreTest {
protected:
    std::unique_ptr<Store> openExclusively()
    {
        return Store::open(
            folder(), QStringLiteral("plumo3"), testSchema(), testTransformers(), StoreLocking::exclusive);
    }

    FailingWrites writes;
};

TEST_F(StoreWriteFailure, ASaveRefusedByTheDiskKeepsItsChangesAndSavesOnceWritingWorksAgain)
{
    struct Case {
        const char* name;
        int resultCode;
    };
    const Case cases[] = {
        { "a file that cannot be written", SQLITE_IOERR_WRITE },
        { "a file made read-only", SQLITE_READONLY },
        { "a full disk", SQLITE_FULL },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QString uuid;
        {
            auto store = openExclusively();
            Context& context = store->context();
            auto layer = context.insert("Layer");
            uuid = *layer->string("uuid");
            context.save();

            writes.failWith(each.resultCode);
            layer->setValue("layerIndex", 7);
            context.insert("Layer");
            expectError(ObjectStoreError::saveFailed, [&] { context.save(); });
            EXPECT_GT(writes.refusedWrites(), 0) << "the save reached the disk";
            EXPECT_TRUE(context.hasChanges());
            EXPECT_EQ(layer->integer("layerIndex"), 7);
            // Still refused: the next try fails the same way and loses nothing either.
            expectError(ObjectStoreError::saveFailed, [&] { context.save(); });
            EXPECT_TRUE(context.hasChanges());

            writes.heal();
            context.save();
            EXPECT_FALSE(context.hasChanges());
        }
        auto reopened = openExclusively();
        EXPECT_EQ(reopened->context().count({ "Layer" }), 2u);
        const auto layer = byUuid(reopened->context(), "Layer", uuid);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->integer("layerIndex"), 7);
        reopened.reset();
        for (const QString& name : Store::fileNames(QStringLiteral("plumo3"))) {
            QFile::remove(QDir(folder()).filePath(name));
        }
    }
    // The write-ahead index was never a mapped "-shm" file, whose pages fault once it cannot grow.
    EXPECT_EQ(writes.sharedMemoryMaps(), 0);
}

TEST_F(StoreWriteFailure, AnExclusiveStoreLeavesNoSharedIndexBesideIt)
{
    auto store = openExclusively();
    store->context().insert("Layer");
    store->context().save();
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(QStringLiteral("plumo3.sqlite-shm"))));
    EXPECT_EQ(writes.sharedMemoryMaps(), 0);
}

} // namespace
} // namespace objectstore_test
