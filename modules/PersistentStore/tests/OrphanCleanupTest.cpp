#include "CleanupScenario.hpp"
#include "StoreSandbox.hpp"

#include <PersistentStore/ClipboardLayer.hpp>

#include <platform/archive/KeyedArchiver.hpp>

#include <QDir>
#include <QFile>
#include <QUuid>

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

TEST_F(OrphanCleanup, MaskFilesWaitForTheirLayerAndAMissingFolderIsNoFault)
{
    const CleanupScenario scenario(context(), folder());
    PersistentStore::deleteOrphanedMaskFiles(context(), scenario.masksFolder);
    // Layers A and B still exist (masked), so only files of no masked layer would go: none here.
    for (const QString& kept : { scenario.layerA + ".PNG", scenario.layerB + ".PNG", scenario.liveLayer + ".PNG" }) {
        EXPECT_TRUE(scenario.maskFileExists(kept)) << kept.toStdString();
    }
    scenario.layerBRecord->setValue("isMasked", false);
    ASSERT_TRUE(PersistentStore::saveIfChanged(context()));
    PersistentStore::deleteOrphanedMaskFiles(context(), scenario.masksFolder);
    EXPECT_FALSE(scenario.maskFileExists(scenario.layerB + ".PNG"));
    PersistentStore::deleteOrphanedMaskFiles(context(), folder() + "/NoMasksHere");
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

// A killed migration or package import leaves media folders in Assets that no record uses: the start removes them,
// never the folder of an element of any kind, and waits while a tutorial's store may still open with its own.
TEST_F(OrphanCleanup, AssetFoldersGoWhenNoElementUsesThem)
{
    const QDir assets(folder() + QStringLiteral("/Assets"));
    const auto plantFolder = [&assets](const QString& name, bool withFile) {
        ASSERT_TRUE(assets.mkpath(name));
        if (withFile) {
            QFile file(assets.filePath(name + QStringLiteral("/media.mov")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("frames");
        }
    };
    const struct {
        const char* name;
        std::string_view entity;
        bool kept;
        bool withFile;
        bool upperCase;
    } cases[] {
        { "a video's", ManagedVideoElement::entityName, true, true, true },
        { "an image's, named in small letters", ManagedImageElement::entityName, true, true, false },
        { "a PDF's", ManagedPDFElement::entityName, true, true, true },
        { "a drawing sequence's", ManagedDrawingSequence::entityName, true, true, true },
        { "a nested project's", ManagedComposition::entityName, true, true, true },
        { "a text's", ManagedTextElement::entityName, true, true, true },
        { "one no element uses", {}, false, true, true },
        { "an empty one no element uses", {}, false, false, true },
    };
    std::vector<QString> names;
    for (const auto& test : cases) {
        QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (!test.entity.empty()) {
            uuid = context().insert(test.entity)->string("uuid").value_or(QString());
        }
        names.push_back(test.upperCase ? uuid.toUpper() : uuid.toLower());
        plantFolder(names.back(), test.withFile);
    }
    writeFile(QStringLiteral("Assets/notes.txt"));
    ASSERT_TRUE(PersistentStore::saveIfChanged(context()));

    // A store a killed tutorial left: its layers' folders may be among them, so nothing goes yet.
    const QString leftoverStore
        = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".sqlite");
    writeFile(leftoverStore);
    store().deleteOrphanedAssetFolders();
    for (const QString& name : names) {
        EXPECT_TRUE(assets.exists(name)) << "while a tutorial's store is there: " << name.toStdString();
    }

    QFile::remove(QDir(folder()).filePath(leftoverStore));
    store().deleteOrphanedAssetFolders();
    for (std::size_t index = 0; index < names.size(); ++index) {
        EXPECT_EQ(assets.exists(names[index]), cases[index].kept) << cases[index].name;
    }
    EXPECT_TRUE(fileExists(QStringLiteral("Assets/notes.txt"))) << "only folders are media folders";
    PersistentStore::deleteUnreferencedAssetFolders(context(), folder() + QStringLiteral("/NoAssetsHere"));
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
