#include "CleanupScenario.hpp"
#include "StoreSandbox.hpp"

#include <PersistentStore/ClipboardLayer.hpp>

#include <platform/archive/KeyedArchiver.hpp>

#include <Common/PendingMedia.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <sqlite3.h>

#include <memory>

#include <string_view>
#include <vector>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
namespace archive = platform::archive;
using persistent_store::PersistentStore;
using OrphanCleanup = StoreSandbox;

bool gone(const std::shared_ptr<platform::objectstore::ManagedObject>& record)
{
    return record->context() == nullptr;
}

TEST_F(OrphanCleanup, RemovesEverythingNothingHoldsAndSparesTheClipboardLayer)
{
    const CleanupScenario scenario(context(), folder());
    clipboardLayer = scenario.layerA;
    ASSERT_TRUE(store().deleteOrphans());
    EXPECT_FALSE(context().hasChanges());

    EXPECT_TRUE(gone(scenario.layerBRecord));
    EXPECT_TRUE(gone(scenario.elementOfB));
    EXPECT_FALSE(gone(scenario.layerARecord));
    EXPECT_FALSE(gone(scenario.elementOfA));
    EXPECT_FALSE(gone(scenario.toolDocumentOfA));
    EXPECT_FALSE(gone(scenario.project));
    EXPECT_FALSE(gone(scenario.sequenceDrawing));
    for (const auto& orphan : scenario.orphans) {
        EXPECT_TRUE(gone(orphan)) << orphan->entityName();
    }
    EXPECT_FALSE(scenario.maskFileExists(scenario.layerB + ".PNG"));
    for (const QString& kept : { scenario.layerA + ".PNG", scenario.liveLayer + ".PNG", QStringLiteral(".hidden") }) {
        EXPECT_TRUE(scenario.maskFileExists(kept)) << kept.toStdString();
    }

    // What stays reads back the same after reopening; the deletions were saved.
    reopen();
    EXPECT_EQ(context().count(ManagedComposedElement::fetchRequest()), 2u);
    EXPECT_EQ(context().count(ManagedDrawing::fetchRequest()), 1u);
    EXPECT_EQ(context().count(ManagedToolDocument::fetchRequest()), 1u);
    EXPECT_EQ(context().count(ManagedMaskDocument::fetchRequest()), 1u);
    EXPECT_EQ(context().count(ManagedCropDocument::fetchRequest()), 0u);
}

TEST_F(OrphanCleanup, WithoutAClipboardLayerBothLayersGo)
{
    const CleanupScenario scenario(context(), folder());
    for (const std::optional<QString>& onClipboard :
        { std::optional<QString>(), std::optional<QString>(scenario.layerA.toLower()) }) {
        clipboardLayer = onClipboard;
        ASSERT_TRUE(PersistentStore::deleteUnreferencedLayers(context(), clipboardLayer));
    }
    EXPECT_TRUE(gone(scenario.layerARecord));
    EXPECT_TRUE(gone(scenario.layerBRecord));
}

TEST_F(OrphanCleanup, AMaskFileGoesWithItsDeletedLayerOrItsMaskAndNoOtherIsTouched)
{
    const CleanupScenario scenario(context(), folder());
    // A mask file no record names: an import's before its records, or one of a store moved aside.
    const QString unnamed = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".PNG");
    writeFile(QStringLiteral("Masks/") + unnamed);
    // Layer B said deleted but still stored (a layer put back) keeps its file like every masked layer.
    PersistentStore::deleteUnusedMaskFiles(context(), folder(), { scenario.layerB });
    for (const QString& kept :
        { scenario.layerA + ".PNG", scenario.layerB + ".PNG", scenario.liveLayer + ".PNG", unnamed }) {
        EXPECT_TRUE(scenario.maskFileExists(kept)) << kept.toStdString();
    }
    scenario.layerBRecord->setValue("isMasked", false);
    ASSERT_TRUE(PersistentStore::saveIfChanged(context()));
    PersistentStore::deleteUnusedMaskFiles(context(), folder(), {});
    EXPECT_FALSE(scenario.maskFileExists(scenario.layerB + ".PNG"));
    EXPECT_TRUE(scenario.maskFileExists(unnamed));
    PersistentStore::deleteUnusedMaskFiles(context(), folder() + "/NoMasksHere", { scenario.layerA });
}

TEST_F(OrphanCleanup, AProjectNoLayerShowsStaysWhileAnUnlistedCompositionGoes)
{
    auto listed = insert<ManagedComposition>();
    auto document = insert<ManagedCompositionDocument>();
    document->setToOne("composition", listed);
    insert<ManagedGalleryDocument>()->setToOne("elementDocument", document);
    auto unlistedDocument = insert<ManagedCompositionDocument>();
    auto unlisted = insert<ManagedComposition>();
    unlistedDocument->setToOne("composition", unlisted);
    ASSERT_TRUE(PersistentStore::deleteUnreferencedElements(context()));
    EXPECT_FALSE(gone(listed));
    EXPECT_TRUE(gone(unlisted));
}

// Notes in the data folder's journal as a run that has ended left them (process 1, never a test).
void noteAsAnEarlierRun(const QString& dataFolder, const std::vector<std::pair<QString, QString>>& kindsAndNames)
{
    QJsonArray notes;
    for (const auto& [kind, name] : kindsAndNames) {
        notes.append(QJsonObject {
            { QStringLiteral("kind"), kind }, { QStringLiteral("name"), name }, { QStringLiteral("process"), 1 } });
    }
    QFile file(QDir(dataFolder).filePath(common::PendingMediaJournal::fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject { { QStringLiteral("notes"), notes } }).toJson());
}

// Gives the element row a kind this build does not know, as a newer build or a bad write leaves it.
void makeKindUnknown(const QString& storeFile, const QString& uuid)
{
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile.toUtf8().constData(), &database), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closing(database, sqlite3_close);
    const QByteArray sql
        = QStringLiteral("UPDATE e_ComposableElement SET entity = 'HologramElement' WHERE a_uuid = '%1'")
              .arg(uuid)
              .toUtf8();
    ASSERT_EQ(sqlite3_exec(database, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(database), 1);
}

enum class Noted { no, byAnEarlierRun, byThisProcess };

// The media that a killed migration, import or add left behind goes at the next start: only what its work noted
// before writing and no record names. Media nothing noted stays whatever the store holds (a store moved aside, a
// row this build cannot read), and so does the media of work that still runs in this process.
TEST_F(OrphanCleanup, AbandonedMediaGoesOnlyWhenItsWorkNotedItAndNoRecordNamesIt)
{
    const QDir assets(folder() + QStringLiteral("/Assets"));
    const struct {
        const char* name;
        common::PendingMediaKind kind;
        // An element (for an asset folder) or a layer (for a mask file) of that entity names it.
        std::string_view entity;
        Noted noted;
        bool kept;
        bool empty = false;
        bool lowerCase = false;
        bool unknownKind = false;
    } cases[] {
        { "a video's", common::PendingMediaKind::assetFolder, ManagedVideoElement::entityName, Noted::byAnEarlierRun,
            true },
        { "an image's, named in small letters", common::PendingMediaKind::assetFolder, ManagedImageElement::entityName,
            Noted::byAnEarlierRun, true, false, true },
        { "a PDF's", common::PendingMediaKind::assetFolder, ManagedPDFElement::entityName, Noted::byAnEarlierRun,
            true },
        { "a drawing sequence's", common::PendingMediaKind::assetFolder, ManagedDrawingSequence::entityName,
            Noted::byAnEarlierRun, true },
        { "a nested project's", common::PendingMediaKind::assetFolder, ManagedComposition::entityName,
            Noted::byAnEarlierRun, true },
        { "a text's", common::PendingMediaKind::assetFolder, ManagedTextElement::entityName, Noted::byAnEarlierRun,
            true },
        { "one no element uses", common::PendingMediaKind::assetFolder, {}, Noted::byAnEarlierRun, false },
        { "an empty one no element uses", common::PendingMediaKind::assetFolder, {}, Noted::byAnEarlierRun, false,
            true },
        { "one of work still running", common::PendingMediaKind::assetFolder, {}, Noted::byThisProcess, true },
        { "one nothing noted", common::PendingMediaKind::assetFolder, {}, Noted::no, true },
        { "one of a row this build cannot read", common::PendingMediaKind::assetFolder, ManagedPDFElement::entityName,
            Noted::no, true, false, false, true },
        { "a mask of no layer", common::PendingMediaKind::maskFile, {}, Noted::byAnEarlierRun, false },
        { "a mask of a layer", common::PendingMediaKind::maskFile, ManagedComposedElement::entityName,
            Noted::byAnEarlierRun, true },
        { "a mask of work still running", common::PendingMediaKind::maskFile, {}, Noted::byThisProcess, true },
        { "a mask nothing noted", common::PendingMediaKind::maskFile, {}, Noted::no, true },
    };
    std::vector<QString> paths;
    std::vector<std::pair<QString, QString>> earlierNotes;
    std::vector<QString> unknownKind;
    for (const auto& test : cases) {
        QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        if (!test.entity.empty()) {
            uuid = context().insert(test.entity)->string("uuid").value_or(QString());
        }
        if (test.lowerCase) {
            uuid = uuid.toLower();
        }
        if (test.unknownKind) {
            unknownKind.push_back(uuid);
        }
        const bool isFolder = test.kind == common::PendingMediaKind::assetFolder;
        paths.push_back(isFolder ? QStringLiteral("Assets/") + uuid : QStringLiteral("Masks/") + uuid + ".PNG");
        if (isFolder) {
            ASSERT_TRUE(assets.mkpath(uuid));
        }
        if (!test.empty) {
            writeFile(isFolder ? paths.back() + QStringLiteral("/media.mov") : paths.back());
        }
        if (test.noted == Noted::byAnEarlierRun) {
            earlierNotes.emplace_back(isFolder ? QStringLiteral("assetFolder") : QStringLiteral("maskFile"), uuid);
        }
    }
    noteAsAnEarlierRun(folder(), earlierNotes);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        if (cases[index].noted == Noted::byThisProcess) {
            common::PendingMediaJournal(folder()).note(cases[index].kind, QFileInfo(paths[index]).completeBaseName());
        }
    }
    writeFile(QStringLiteral("Assets/notes.txt"));
    ASSERT_TRUE(PersistentStore::saveIfChanged(context()));
    const auto expectAllThere = [&](const char* when) {
        for (std::size_t index = 0; index < paths.size(); ++index) {
            EXPECT_TRUE(fileExists(paths[index])) << when << ": " << cases[index].name;
        }
    };

    // This start made the store while Assets holds folders: it is not their store.
    store().deleteAbandonedMedia();
    expectAllThere("with a store made at this start");
    reopen([&] {
        for (const QString& uuid : unknownKind) {
            makeKindUnknown(folder() + QStringLiteral("/plumo3.sqlite"), uuid);
        }
    });

    // A store a killed tutorial left: its layers' media may be among them, so nothing goes yet.
    const QString leftoverStore
        = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".sqlite");
    writeFile(leftoverStore);
    store().deleteAbandonedMedia();
    expectAllThere("while a tutorial's store is there");

    QFile::remove(QDir(folder()).filePath(leftoverStore));
    store().deleteAbandonedMedia();
    for (std::size_t index = 0; index < paths.size(); ++index) {
        EXPECT_EQ(fileExists(paths[index]), cases[index].kept) << cases[index].name;
    }
    EXPECT_TRUE(fileExists(QStringLiteral("Assets/notes.txt"))) << "only noted media is removed";
    EXPECT_TRUE(common::PendingMediaJournal(folder()).abandoned().empty()) << "every earlier note is settled";
    PersistentStore::deleteMediaOfAbandonedNotes(context(), folder() + QStringLiteral("/NoMediaHere"));
}

archive::ArchiveObject text(const QString& value)
{
    return archive::ArchiveObject::string(value);
}

TEST(ClipboardLayer, OnlyALayerDictionaryWithATextUuidNamesALayer)
{
    const QString uuid = QStringLiteral("6F1B2A4C-1111-4222-8333-944455556666");
    archive::ObjectDictionary layer;
    layer.entries.emplace_back(text("uuid"), text(uuid));
    layer.entries.emplace_back(text("layerIndex"), archive::ArchiveObject::integer(2));
    archive::ObjectDictionary numberUuid;
    numberUuid.entries.emplace_back(text("uuid"), archive::ArchiveObject::integer(7));
    archive::ObjectDictionary numberKey = layer;
    numberKey.entries.emplace_back(archive::ArchiveObject::integer(1), text("x"));
    archive::ObjectDictionary withDate = layer;
    withDate.entries.emplace_back(text("created"), archive::ArchiveObject::date({ 10 }));

    EXPECT_EQ(
        persistent_store::layerUuidFromArchive(archive::archivedData(archive::ArchiveObject::dictionary(layer))), uuid);
    const QByteArray valid = archive::archivedData(archive::ArchiveObject::dictionary(layer));
    for (const QByteArray& bytes : { QByteArray(), QByteArrayLiteral("uuid"), valid.left(valid.size() / 2),
             archive::archivedData(archive::ArchiveObject::array({ text(uuid) })),
             archive::archivedData(archive::ArchiveObject::dictionary(numberUuid)),
             archive::archivedData(archive::ArchiveObject::dictionary(numberKey)),
             // A class outside the allowed ones.
             archive::archivedData(archive::ArchiveObject::dictionary(withDate)) }) {
        EXPECT_EQ(persistent_store::layerUuidFromArchive(bytes), std::nullopt);
    }
}

} // namespace
} // namespace persistent_store_test
