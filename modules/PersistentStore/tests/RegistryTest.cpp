#include "StoreSandbox.hpp"

#include <PersistentStore/PersistentStoreError.hpp>

#include <platform/objectstore/Store.hpp>
#include <platform/testing/WritePermissions.hpp>

#include <QDir>
#include <QFile>
#include <QUuid>

namespace persistent_store_test {
namespace {

using core_data_model::ManagedModelError;
using persistent_store::PersistentStore;
using persistent_store::PersistentStoreError;
using persistent_store::PersistentStoreException;

using Registry = StoreSandbox;

PersistentStoreError storeErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const PersistentStoreException& exception) {
        return exception.code();
    }
    ADD_FAILURE() << "no PersistentStoreException";
    return PersistentStoreError::persistentStoreUrlNotFound;
}

QString uuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QStringList storeFiles(const QString& name)
{
    return platform::objectstore::Store::fileNames(name);
}

TEST_F(Registry, TheMainContainerNameGivesTheMainStoreAndOpensNothing)
{
    EXPECT_EQ(store().openStore(QStringLiteral("plumo3")), store().mainStoreIdentifier());
    EXPECT_EQ(store().containerName(store().mainStoreIdentifier()), "plumo3");
    EXPECT_EQ(QDir(folder()).entryList({ "*.sqlite" }, QDir::Files), QStringList { "plumo3.sqlite" });
}

TEST_F(Registry, ANewStoreIsNamedByUuidTextAndAnOpenNameIsNeverOpenedTwice)
{
    const QString identifier = store().openStore();
    EXPECT_NE(identifier, store().mainStoreIdentifier());
    const QString name = store().containerName(identifier);
    EXPECT_TRUE(QUuid::fromString(name).isNull() == false) << name.toStdString();
    EXPECT_TRUE(fileExists(name + ".sqlite"));
    EXPECT_EQ(store().openStore(name), identifier);

    // Reopened after a relaunch by the name state restoration kept: same identifier, so saved URIs resolve.
    reopen();
    EXPECT_FALSE(store().isOpen(identifier));
    EXPECT_EQ(store().openStore(name), identifier);
}

TEST_F(Registry, ContainerNamesOtherThanTheMainOneOrUuidTextAreRefused)
{
    const QStringList hostile { QStringLiteral("../elsewhere"), QStringLiteral("/tmp/plumo3"), QStringLiteral(""),
        QStringLiteral("plumo3/../x"), QStringLiteral("plumo3-copy"), uuidText() + QStringLiteral("/x") };
    for (const QString& name : hostile) {
        EXPECT_THROW(store().openStore(name), core_data_model::StoreLoadException) << name.toStdString();
    }
    EXPECT_EQ(QDir(folder()).entryList({ "*.sqlite" }, QDir::Files), QStringList { "plumo3.sqlite" });
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("../elsewhere.sqlite")));
}

TEST_F(Registry, TheMainStoreCannotBeRemoved)
{
    EXPECT_EQ(storeErrorOf([&] { store().removeStore(store().mainStoreIdentifier()); }),
        PersistentStoreError::deletingMainStoreNotPermitted);
    insert<core_data_model::ManagedCameraElement>();
    EXPECT_TRUE(store().save(store().mainStoreIdentifier()));
}

TEST_F(Registry, RemovingATemporaryStoreDeletesExactlyItsFiles)
{
    const QString identifier = store().openStore();
    const QString name = store().containerName(identifier);
    store().context(identifier).insert("CameraElement");
    ASSERT_TRUE(store().save(identifier));
    // Names that merely begin with the container's name belong to someone else.
    const QStringList foreign { name + ".sqlite.bak", name + "-notes.txt", name + ".sqlite-journal", "notes.txt" };
    for (const QString& file : foreign) {
        writeFile(file);
    }
    store().removeStore(identifier);
    for (const QString& file : storeFiles(name)) {
        EXPECT_FALSE(fileExists(file)) << file.toStdString();
    }
    for (const QString& file : foreign + storeFiles("plumo3").mid(0, 1)) {
        EXPECT_TRUE(fileExists(file)) << file.toStdString();
    }
    EXPECT_FALSE(store().isOpen(identifier));
    EXPECT_EQ(storeErrorOf([&] { store().removeStore(identifier); }), PersistentStoreError::coreDataModelNotFound);
    EXPECT_EQ(storeErrorOf([&] { std::ignore = store().containerName(identifier); }),
        PersistentStoreError::coreDataModelNotFound);
}

TEST_F(Registry, LeftoverFilesAreOnlyThoseOfUuidStoresNotOpen)
{
    const QString open = store().containerName(store().openStore());
    const QString leftover = uuidText();
    const QString lowerCaseLeftover = uuidText().toLower();
    struct File {
        QString name;
        bool survives;
    };
    const std::vector<File> files {
        { leftover + ".sqlite", false },
        { leftover + ".sqlite-shm", false },
        { leftover + ".sqlite-wal", false },
        { lowerCaseLeftover + ".sqlite", false },
        { leftover + ".sqlite.bak", true },
        { leftover + ".txt", true },
        { leftover + "x.sqlite", true },
        { "plumo3-copy.sqlite", true },
        { "Holiday.sqlite", true },
        { "notes.txt", true },
        { "sub/" + uuidText() + ".sqlite", true },
    };
    for (const File& file : files) {
        writeFile(file.name);
    }
    store().deleteLeftoverStoreFiles();
    for (const File& file : files) {
        EXPECT_EQ(fileExists(file.name), file.survives) << file.name.toStdString();
    }
    for (const QString& name : { open, QStringLiteral("plumo3") }) {
        EXPECT_TRUE(fileExists(name + ".sqlite")) << name.toStdString();
    }
}

// Such a store would open read-only, and every save after would fail.
TEST_F(Registry, AStoreWithAFileThatCannotBeWrittenIsRefusedNamingTheFile)
{
    const QString temporary = store().containerName(store().openStore());
    const struct {
        const char* name;
        QString file;
        bool mainStore;
    } cases[] {
        { "the main store's database", QStringLiteral("plumo3.sqlite"), true },
        { "a temporary store's database", temporary + QStringLiteral(".sqlite"), false },
        { "a temporary store's write-ahead log", temporary + QStringLiteral(".sqlite-wal"), false },
        { "a temporary store's shared memory", temporary + QStringLiteral(".sqlite-shm"), false },
    };
    for (const auto& unwritable : cases) {
        SCOPED_TRACE(unwritable.name);
        // Every store closed but the main one, which closes as it is opened again.
        reopen();
        if (!fileExists(unwritable.file)) {
            // As a process that died with the store open leaves it.
            writeFile(unwritable.file, QByteArray());
        }
        const QString path = QDir(folder()).filePath(unwritable.file);
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        std::optional<PersistentStoreException> refusal;
        {
            const platform::testing::WritePermissionsObeyed obeyed;
            try {
                if (unwritable.mainStore) {
                    reopen();
                } else {
                    std::ignore = store().openStore(temporary);
                }
            } catch (const PersistentStoreException& error) {
                refusal = error;
            }
        }
        EXPECT_TRUE(refusal == PersistentStoreException(PersistentStoreError::storeFileNotWritable, path))
            << (refusal ? refusal->what() : "opened");
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    // Writable again, both open and save.
    reopen();
    const QString reopened = store().openStore(temporary);
    store().context(reopened).insert("CameraElement");
    EXPECT_TRUE(store().save(reopened));
    insert<core_data_model::ManagedCameraElement>();
    EXPECT_TRUE(store().save(store().mainStoreIdentifier()));
}

TEST_F(Registry, SavingReportsWhetherItHappened)
{
    EXPECT_FALSE(store().save(QStringLiteral("not a store")));
    EXPECT_TRUE(store().save(store().mainStoreIdentifier()));
    EXPECT_FALSE(context().hasChanges());

    auto document = insert<core_data_model::ManagedDrawingSequenceDocument>();
    ASSERT_TRUE(store().save(store().mainStoreIdentifier()));
    // An object the colour transformer refuses makes the save fail.
    document->setObject("fillColorObj", platform::archive::ArchiveObject::string(QStringLiteral("not a colour")));
    document->setValue("brushSize", 3.0);
    EXPECT_FALSE(store().save(store().mainStoreIdentifier()));
    EXPECT_TRUE(context().hasChanges());
    EXPECT_EQ(document->real("brushSize"), 3.0);
}

TEST_F(Registry, AValueLeadsToItsStoreContextAndRecord)
{
    const model::PersistentStoreId never;
    EXPECT_EQ(modelErrorOf([&] { std::ignore = store().storeIdentifier(never); }),
        ManagedModelError::persistentStoreIdNotFound);
    EXPECT_EQ(modelErrorOf([&] { std::ignore = store().managedObject(never); }),
        ManagedModelError::persistentStoreIdNotFound);

    const QString temporary = store().openStore();
    auto camera = store().context(temporary).insert("CameraElement");
    model::PersistentStoreId unsaved;
    unsaved.setObjectIdentifier(camera->objectId());
    EXPECT_EQ(
        modelErrorOf([&] { std::ignore = store().storeIdentifier(unsaved); }), ManagedModelError::temporaryObjectId);
    EXPECT_FALSE(PersistentStore::uriRepresentation(std::make_shared<model::PersistentStoreId>(unsaved)))
        << "a temporary id names nothing after a restart";
    EXPECT_FALSE(PersistentStore::uriRepresentation(std::make_shared<model::PersistentStoreId>()));
    EXPECT_FALSE(PersistentStore::uriRepresentation(nullptr));

    ASSERT_TRUE(store().save(temporary));
    model::PersistentStoreId saved;
    saved.setObjectIdentifier(camera->objectId());
    EXPECT_EQ(store().storeIdentifier(saved), temporary);
    EXPECT_EQ(&store().managedObjectContext(saved), &store().context(temporary));
    EXPECT_EQ(store().managedObject(saved), camera);

    const QString uri = camera->objectId().uriRepresentation();
    EXPECT_EQ(PersistentStore::uriRepresentation(std::make_shared<model::PersistentStoreId>(saved)), uri);
    const auto fromUri = store().persistentStoreId(uri, temporary);
    EXPECT_EQ(*fromUri, saved);
    EXPECT_EQ(modelErrorOf([&] { std::ignore = store().persistentStoreId(QStringLiteral("x-other://1"), temporary); }),
        ManagedModelError::uriRepresentationError);

    store().removeStore(temporary);
    EXPECT_EQ(
        modelErrorOf([&] { std::ignore = store().managedObject(saved); }), ManagedModelError::persistentStoreIdInvalid);
    EXPECT_EQ(modelErrorOf([&] { std::ignore = store().persistentStoreId(uri, temporary); }),
        ManagedModelError::persistentStoreIdInvalid);
}

} // namespace
} // namespace persistent_store_test
