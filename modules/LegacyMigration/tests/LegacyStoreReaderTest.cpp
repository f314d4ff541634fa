#include "LegacyStoreFixture.hpp"

#include <LegacyMigration/LegacyStoreReader.hpp>
#include <LegacyMigration/MigrationError.hpp>

#include <LegacyModel/LegacyModelError.hpp>
#include <LegacyModel/LegacyProjectModels.hpp>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace legacy_migration {
namespace {

using namespace testing;
using platform::archive::ArchiveObject;
using Value = LegacyStoreFixture::Value;

QByteArray digest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

QString uuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Where a reader makes its copy: a folder that does not exist yet, inside the test's own.
QString copyPattern(const QTemporaryDir& folder)
{
    return folder.filePath(QStringLiteral("working/earlier-store-XXXXXX"));
}

TEST(LegacyStoreReader, ReadsProjectsThroughAPrivateCopy)
{
    QTemporaryDir folder;
    const QString store = folder.filePath(QStringLiteral("ZQCyclora.sqlite"));
    LegacyStoreFixture fixture(store);
    const QString projectId = uuidText();
    fixture.insert(QStringLiteral("ZCOMPOSITOR"), 1,
        { { "ZCAPTUREDEVICEPOSITION", std::int64_t { 1 } },
            { "ZVIDEOSIZE", LegacyStoreFixture::archived(ArchiveObject::boxed(QSizeF(1920, 1080))) },
            { "ZSTOPTIME", legacy_model::rawBytesOf(legacy_model::LegacyMediaTime { 600, 60, 1, 0 }) } });
    fixture.insert(QStringLiteral("ZCOMPOSITORDOCUMENT"), 4,
        { { "ZTITLE", QStringLiteral("Garden") }, { "ZUUID", projectId }, { "ZTUTORIAL", std::int64_t { 0 } },
            { "ZLASTOPENEDDATE", 1000.0 }, { "ZCOMPOSITORMODEL", std::int64_t { 1 } } });
    fixture.insert(QStringLiteral("ZTAG"), 2, { { "ZTAG", QStringLiteral("x") }, { "ZDOCUMENT", std::int64_t { 4 } } });
    fixture.insert(QStringLiteral("ZTAG"), 3, { { "ZTAG", QStringLiteral("y") }, { "ZDOCUMENT", std::int64_t { 4 } } });
    // The second layer by key comes first by position.
    fixture.insert(QStringLiteral("ZSOURCELAYER"), 1,
        { { "ZCOMPOSITOR", std::int64_t { 1 } }, { "Z_FOK_COMPOSITOR", std::int64_t { 2 } } });
    fixture.insert(QStringLiteral("ZSOURCELAYER"), 2,
        { { "ZCOMPOSITOR", std::int64_t { 1 } }, { "Z_FOK_COMPOSITOR", std::int64_t { 1 } } });
    fixture.insert(QStringLiteral("ZCHROMAFILTER"), 1,
        { { "ZCHROMACOLOR",
              LegacyStoreFixture::archived(ArchiveObject::color(platform::archive::ArchivedColor { 0, 0, 1, 1 })) },
            { "ZENABLED", std::int64_t { 1 } }, { "ZTHRESHOLD", 0.3 } });
    fixture.insert(QStringLiteral("ZMASKDOCUMENT"), 1, { { "ZSELECTEDTOOL", std::int64_t { 3 } } });
    fixture.insert(QStringLiteral("ZSOURCE"), 1,
        { { "Z_ENT", std::int64_t { 3 } }, { "ZUUID", uuidText() }, { "ZLAYER", std::int64_t { 1 } },
            { "Z_FOK_LAYER", std::int64_t { 1 } }, { "ZRELATIVEPATH", QStringLiteral("still.png") },
            { "ZCHROMAFILTERMODEL", std::int64_t { 1 } }, { "ZMASKDOCUMENTMODEL", std::int64_t { 1 } },
            { "ZMASKFILENAME", QStringLiteral("m.png") },
            { "ZCROPINSETS",
                LegacyStoreFixture::archived(
                    ArchiveObject::boxed(platform::geometry::EdgeInsets { 0.25, 0, 1, 1 })) } });
    fixture.insert(QStringLiteral("ZSOURCE"), 2,
        { { "Z_ENT", std::int64_t { 2 } }, { "ZUUID", uuidText() }, { "ZLAYER", std::int64_t { 2 } },
            { "Z_FOK_LAYER", std::int64_t { 1 } },
            { "ZASSETURL",
                LegacyStoreFixture::archived(ArchiveObject::url(QUrl(QStringLiteral("file:///var/a.mov")))) },
            { "ZTRANSFORM", LegacyStoreFixture::archived(ArchiveObject::boxed(QTransform(1, 0, 0, 1, 100, 50))) },
            { "ZAUDIOLEVEL", 0.5 } });
    fixture.insert(QStringLiteral("ZSOURCE"), 3,
        { { "Z_ENT", std::int64_t { 1 } }, { "ZUUID", uuidText() }, { "ZLAYER", std::int64_t { 2 } },
            { "Z_FOK_LAYER", std::int64_t { 0 } }, { "ZINITSCALE", 2.0 } });

    const QByteArray storeBefore = digest(store);
    const QByteArray journalBefore = digest(store + QStringLiteral("-wal"));
    ASSERT_FALSE(journalBefore.isEmpty()) << "the fixture keeps an unmerged journal";
    std::optional<legacy_model::LegacyCompositorDocumentModel> project;
    const QDir working(folder.filePath(QStringLiteral("working")));
    {
        LegacyStoreReader reader(store, copyPattern(folder));
        ASSERT_EQ(reader.projectKeys(), (std::vector<std::int64_t> { 4 }));
        project = legacy_model::LegacyCompositorDocumentModel::fromRecord(*reader.projectRecord(4));
        const QStringList copies = working.entryList({ QStringLiteral("earlier-store-*") }, QDir::Dirs);
        ASSERT_EQ(copies.size(), 1) << "the copy is made in a folder from the pattern";
        EXPECT_TRUE(QFile::exists(working.filePath(copies.front() + QStringLiteral("/legacy.sqlite"))));
    }
    EXPECT_TRUE(working.isEmpty()) << "the copy goes with the reader";
    EXPECT_EQ(digest(store), storeBefore);
    EXPECT_EQ(digest(store + QStringLiteral("-wal")), journalBefore);

    EXPECT_EQ(project->title(), QStringLiteral("Garden"));
    EXPECT_EQ(project->id(), QUuid::fromString(projectId));
    ASSERT_TRUE(project->lastOpenedDate());
    ASSERT_TRUE(project->tags());
    ASSERT_EQ(project->tags()->size(), 2U);
    EXPECT_EQ(project->tags()->at(0).tag(), QStringLiteral("x"));
    EXPECT_EQ(project->tags()->at(1).tag(), QStringLiteral("y"));
    const auto& compositor = *project->compositor();
    EXPECT_EQ(compositor.videoSize(), QSizeF(1920, 1080));
    EXPECT_EQ(compositor.captureDevicePosition(), legacy_model::legacyCameraPositionBack);
    EXPECT_EQ(compositor.stopTime(), (legacy_model::LegacyMediaTime { 600, 60, 1, 0 }));
    ASSERT_EQ(compositor.sourceLayers()->size(), 2U);
    const auto& first = *compositor.sourceLayers()->at(0).sources();
    ASSERT_EQ(first.size(), 2U);
    EXPECT_EQ(first[0]->type(), legacy_model::LegacySourceType::camera);
    EXPECT_EQ(dynamic_cast<const legacy_model::LegacyCameraSourceModel&>(*first[0]).initScale(), 2);
    const auto& video = dynamic_cast<const legacy_model::LegacyVideoSourceModel&>(*first[1]);
    EXPECT_EQ(video.locators().assetURL, QUrl(QStringLiteral("file:///var/a.mov")));
    EXPECT_EQ(video.transform(), QTransform(1, 0, 0, 1, 100, 50));
    EXPECT_FLOAT_EQ(video.audioLevel(), 0.5F);
    const auto& image = *compositor.sourceLayers()->at(1).sources()->at(0);
    EXPECT_EQ(image.type(), legacy_model::LegacySourceType::image);
    EXPECT_EQ(image.cropInsets(), (platform::geometry::EdgeInsets { 0.25, 0, 1, 1 }));
    EXPECT_EQ(image.maskFilename(), QStringLiteral("m.png"));
    ASSERT_TRUE(image.chromaFilter());
    EXPECT_EQ(image.chromaFilter()->chromaColor(), (platform::archive::ArchivedColor { 0, 0, 1, 1 }));
    EXPECT_TRUE(image.chromaFilter()->enabled());
    EXPECT_EQ(image.maskDocument()->selectedTool(), 3);
}

TEST(LegacyStoreReader, StoresOfAnotherLayoutAreRefused)
{
    QTemporaryDir folder;
    const QString store = folder.filePath(QStringLiteral("ZQCyclora.sqlite"));
    {
        LegacyStoreFixture fixture(store);
        fixture.execute(QStringLiteral("ALTER TABLE ZSOURCE DROP COLUMN ZRELATIVEPATH"));
    }
    const QString notAStore = folder.filePath(QStringLiteral("notes.sqlite"));
    QFile notes(notAStore);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("shopping list, not a database at all, long enough to have a header");
    notes.close();
    for (const QString& path : { store, notAStore, folder.filePath(QStringLiteral("missing.sqlite")) }) {
        try {
            LegacyStoreReader reader(path, copyPattern(folder));
            ADD_FAILURE() << path.toStdString() << " opened";
        } catch (const MigrationException& error) {
            EXPECT_EQ(error.code(), MigrationError::nilLegacyContext);
        }
    }
}

// Pictures, texts and archived values take up to 64 MB; past that the value is left out unread and the project
// reads without it.
TEST(LegacyStoreReader, AValuePastTheBoundOfAnyLengthColumnIsLeftOutUnread)
{
    constexpr std::int64_t bound = 64 * 1024 * 1024;
    const struct {
        const char* name;
        const char* table;
        const char* column;
        QString value;
    } cases[] {
        { "an archived video size", "ZCOMPOSITOR", "ZVIDEOSIZE", QStringLiteral("zeroblob(%1)").arg(bound + 1) },
        { "a thumbnail", "ZCOMPOSITORDOCUMENT", "ZTHUMBNAILIMAGEDATA", QStringLiteral("zeroblob(%1)").arg(bound + 1) },
        { "a tag", "ZTAG", "ZTAG", QStringLiteral("printf('%.*c', %1, 'x')").arg(bound + 1) },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir folder;
        const QString store = folder.filePath(QStringLiteral("ZQCyclora.sqlite"));
        LegacyStoreFixture fixture(store);
        fixture.insert(QStringLiteral("ZCOMPOSITOR"), 1,
            { { "ZVIDEOSIZE", LegacyStoreFixture::archived(ArchiveObject::boxed(QSizeF(640, 480))) } });
        fixture.insert(QStringLiteral("ZCOMPOSITORDOCUMENT"), 1,
            { { "ZCOMPOSITORMODEL", std::int64_t { 1 } }, { "ZTITLE", QStringLiteral("Garden") },
                { "ZTHUMBNAILIMAGEDATA", QByteArray("picture") } });
        fixture.insert(
            QStringLiteral("ZTAG"), 1, { { "ZTAG", QStringLiteral("x") }, { "ZDOCUMENT", std::int64_t { 1 } } });
        fixture.execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE Z_PK = 1")
                            .arg(QString::fromLatin1(test.table), QString::fromLatin1(test.column), test.value));
        LegacyStoreReader reader(store, copyPattern(folder));

        ASSERT_GT(sqlite3_memory_used(), 0) << "SQLite counts what it allocates";
        sqlite3_memory_highwater(1);
        const auto project = legacy_model::LegacyCompositorDocumentModel::fromRecord(*reader.projectRecord(1));
        EXPECT_LT(sqlite3_memory_highwater(0), bound / 4) << "the value was loaded";
        EXPECT_EQ(project.title(), QStringLiteral("Garden")) << "the project reads all the same";
        const bool videoSizeLeftOut = QString::fromLatin1(test.column) == QStringLiteral("ZVIDEOSIZE");
        EXPECT_EQ(project.compositor()->videoSize() == QSizeF(640, 480), !videoSizeLeftOut);
        const bool thumbnailLeftOut = QString::fromLatin1(test.column) == QStringLiteral("ZTHUMBNAILIMAGEDATA");
        EXPECT_EQ(project.thumbnailImageData() == QByteArray("picture"), !thumbnailLeftOut);
        const bool tagLeftOut = QString::fromLatin1(test.table) == QStringLiteral("ZTAG");
        ASSERT_TRUE(project.tags());
        EXPECT_EQ(project.tags()->size(), tagLeftOut ? 0U : 1U);
    }
}

// Number, date, key and position columns hold short values; text or data of any size in them is not read whole,
// nor sorted, and a row that is not the project's is passed over without being loaded. Past their bound a number or
// a date, which the project can do without, is left out; a key or a position, which hold its rows together,
// refuses the project.
TEST(LegacyStoreReader, LargeValuesInNumberKeyAndPositionColumnsAreNotRead)
{
    constexpr std::int64_t large = 16 * 1024 * 1024;
    const QString largeText = QStringLiteral("printf('%.*c', %1, 'x')").arg(large);
    const QString largeData = QStringLiteral("zeroblob(%1)").arg(large);
    const struct {
        const char* name;
        const char* table;
        const char* column;
        std::int64_t row;
        QString value;
        bool refused;
    } cases[] {
        { "data in a layer's position", "ZSOURCELAYER", "Z_FOK_COMPOSITOR", 1000, largeData, true },
        { "text in a layer's position", "ZSOURCELAYER", "Z_FOK_COMPOSITOR", 1000, largeText, true },
        { "text in a number", "ZCOMPOSITOR", "ZCAPTUREDEVICEPOSITION", 1, largeText, false },
        { "data in a date", "ZCOMPOSITORDOCUMENT", "ZLASTOPENEDDATE", 1, largeData, false },
        { "2,000 characters in a source's scale", "ZSOURCE", "ZINITSCALE", 1000,
            QStringLiteral("printf('%.*c', 2000, '7')"), false },
        { "text in the key of a related row", "ZCOMPOSITORDOCUMENT", "ZCOMPOSITORMODEL", 1, largeText, true },
        { "data in an entity number", "ZSOURCE", "Z_ENT", 1000, largeData, true },
        { "text in a source's position", "ZSOURCE", "Z_FOK_LAYER", 1000, largeText, true },
        { "text naming the owner of another project's layer", "ZSOURCELAYER", "ZCOMPOSITOR", 2000, largeText, false },
        { "a short word in a number", "ZCOMPOSITOR", "ZCAPTUREDEVICEPOSITION", 1, QStringLiteral("'yes'"), false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir folder;
        const QString store = folder.filePath(QStringLiteral("ZQCyclora.sqlite"));
        LegacyStoreFixture fixture(store);
        fixture.insertProject(1, { QStringLiteral("Beach"), uuidText(), {}, true, { 1 } });
        fixture.insertProject(2, { QStringLiteral("Park"), uuidText(), {}, true, { 1 } });
        fixture.execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE Z_PK = %4")
                            .arg(QString::fromLatin1(test.table), QString::fromLatin1(test.column), test.value)
                            .arg(test.row));
        LegacyStoreReader reader(store, copyPattern(folder));

        sqlite3_memory_highwater(1);
        try {
            const auto project = legacy_model::LegacyCompositorDocumentModel::fromRecord(*reader.projectRecord(1));
            EXPECT_FALSE(test.refused) << "read";
            ASSERT_TRUE(project.compositor());
            EXPECT_EQ(project.compositor()->sourceLayers()->size(), 1U);
        } catch (const MigrationException& error) {
            EXPECT_TRUE(test.refused) << "refused";
            EXPECT_EQ(error.code(), MigrationError::nilLegacyContext);
        }
        EXPECT_LT(sqlite3_memory_highwater(0), large / 2) << "the value was loaded";
    }
}

TEST(LegacyStoreReader, AnUnknownSourceKindFailsItsProjectOnly)
{
    QTemporaryDir folder;
    const QString store = folder.filePath(QStringLiteral("ZQCyclora.sqlite"));
    LegacyStoreFixture fixture(store);
    fixture.insert(QStringLiteral("ZCOMPOSITOR"), 1, {});
    fixture.insert(QStringLiteral("ZCOMPOSITOR"), 2, {});
    fixture.insert(QStringLiteral("ZCOMPOSITORDOCUMENT"), 1, { { "ZCOMPOSITORMODEL", std::int64_t { 1 } } });
    fixture.insert(QStringLiteral("ZCOMPOSITORDOCUMENT"), 2, { { "ZCOMPOSITORMODEL", std::int64_t { 2 } } });
    fixture.insert(QStringLiteral("ZSOURCELAYER"), 1,
        { { "ZCOMPOSITOR", std::int64_t { 1 } }, { "Z_FOK_COMPOSITOR", std::int64_t { 1 } } });
    fixture.insert(QStringLiteral("ZSOURCE"), 1,
        { { "Z_ENT", std::int64_t { 5 } }, { "ZUUID", uuidText() }, { "ZLAYER", std::int64_t { 1 } },
            { "Z_FOK_LAYER", std::int64_t { 1 } } });
    LegacyStoreReader reader(store, copyPattern(folder));
    EXPECT_THROW((void)legacy_model::LegacyCompositorDocumentModel::fromRecord(*reader.projectRecord(1)),
        legacy_model::LegacyModelException);
    EXPECT_TRUE(legacy_model::LegacyCompositorDocumentModel::fromRecord(*reader.projectRecord(2)).compositor());
}

} // namespace
} // namespace legacy_migration
