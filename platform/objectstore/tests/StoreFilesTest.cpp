#include "TestSchema.hpp"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace objectstore_test {
namespace {

struct NameCase {
    const char* name;
    bool valid;
};

const NameCase storeNames[] = {
    { "plumo3", true },
    { "0F6A8B52-3C1D-4E5F-9A7B-1C2D3E4F5A6B", true },
    { "0f6a8b52-3c1d-4e5f-9a7b-1c2d3e4f5a6b", true },
    { "", false },
    { "Plumo3", false },
    { "plumo3.sqlite", false },
    { "../plumo3", false },
    { "other", false },
    { "{0F6A8B52-3C1D-4E5F-9A7B-1C2D3E4F5A6B}", false },
    { "0F6A8B52-3C1D-4E5F-9A7B-1C2D3E4F5A6", false },
    { "0F6A8B52-3C1D-4E5F-9A7B-1C2D3E4F5A6G", false },
    { "0F6A8B52-3C1D-4E5F-9A7B-1C2D3E4F5A6B/x", false },
};

class StoreNameTest : public StoreTest, public ::testing::WithParamInterface<NameCase> { };

TEST_P(StoreNameTest, OnlyMainNameOrUuidTextOpens)
{
    const QString name = QString::fromUtf8(GetParam().name);
    EXPECT_EQ(Store::isValidName(name), GetParam().valid);
    if (GetParam().valid) {
        const auto store = open(name);
        EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(name + ".sqlite")));
    } else {
        expectError(ObjectStoreError::invalidStoreName, [&] { (void)open(name); });
        EXPECT_TRUE(QDir(folder()).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Names, StoreNameTest, ::testing::ValuesIn(storeNames), [](const auto& info) {
    return std::string(info.param.valid ? "valid_" : "invalid_") + std::to_string(info.index);
});

TEST_F(StoreTest, OpensInWriteAheadLogModeWithItsIdentifierKeptInTheFile)
{
    QString identifier;
    {
        const auto store = open();
        identifier = store->identifier();
        EXPECT_FALSE(QUuid::fromString(identifier).isNull());
        EXPECT_TRUE(QFile::exists(store->filePath() + "-wal"));
        EXPECT_TRUE(QFile::exists(store->filePath() + "-shm"));
    }
    const auto reopened = open();
    EXPECT_EQ(reopened->identifier(), identifier);
    EXPECT_EQ(reopened->context().storeIdentifier(), identifier);

    const auto other = open(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    EXPECT_NE(other->identifier(), identifier);
}

TEST_F(StoreTest, RemovingAStoreDeletesExactlyItsFiles)
{
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    auto store = open(name);
    const auto main = open();
    store->context().insert("Sample");
    store->context().save();
    // Another connection reading the store keeps its log and shared memory past our close, so nothing but the
    // removal deletes them.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(store->filePath().toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> readerHandle(reader, &sqlite3_close);
    ASSERT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    // Neighbours whose names begin like the store's must survive.
    for (const QString& neighbour : { name + ".sqlite.backup", name + "-copy.sqlite", QStringLiteral("notes.txt") }) {
        QFile file(QDir(folder()).filePath(neighbour));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    Store::remove(std::move(store));

    QStringList left = QDir(folder()).entryList(QDir::Files);
    left.sort();
    QStringList expected { name + "-copy.sqlite", name + ".sqlite.backup", "notes.txt", "plumo3.sqlite",
        "plumo3.sqlite-shm", "plumo3.sqlite-wal" };
    expected.sort();
    EXPECT_EQ(left, expected);
    main->context().insert("Sample");
    EXPECT_NO_THROW(main->context().save());
}

TEST_F(StoreTest, MissingTransformerIsRefusedAtOpen)
{
    expectError(ObjectStoreError::transformerNotFound,
        [&] { (void)Store::open(folder(), "plumo3", testSchema(), std::make_shared<ValueTransformerRegistry>()); });
}

TEST_F(StoreTest, DamagedFileIsReportedAtOpen)
{
    QFile file(QDir(folder()).filePath("plumo3.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    file.close();
    expectError(ObjectStoreError::storeOpenFailed, [&] { (void)open(); });
}

TEST_F(StoreTest, ColumnsAddedToTheSchemaAreAddedToAnExistingFile)
{
    const auto small = Schema::build({ EntityDescription("Note").attribute("title", AttributeType::string) });
    const auto grown = Schema::build({ EntityDescription("Note")
                                           .attribute("title", AttributeType::string)
                                           .attribute("pages", AttributeType::integer32) });
    const auto transformers = std::make_shared<ValueTransformerRegistry>();
    ObjectId id;
    {
        const auto store = Store::open(folder(), "plumo3", small, transformers);
        auto note = store->context().insert("Note");
        note->setValue("title", "kept");
        store->context().save();
        id = note->objectId();
    }
    const auto store = Store::open(folder(), "plumo3", grown, transformers);
    const auto note = store->context().object(id);
    EXPECT_EQ(note->string("title"), "kept");
    EXPECT_TRUE(note->value("pages").isNull());
    note->setValue("pages", 12);
    EXPECT_NO_THROW(store->context().save());
}

TEST_F(StoreTest, ObjectsOutlivingTheirStoreAreCutLoose)
{
    auto store = open();
    auto sample = store->context().insert("Sample");
    store.reset();
    EXPECT_EQ(sample->context(), nullptr);
    expectError(ObjectStoreError::objectNotInContext, [&] { (void)sample->value("text"); });
}

} // namespace
} // namespace objectstore_test
