#include "PackageArchives.hpp"
#include "PackageParser.hpp"
#include "PackageSandbox.hpp"
#include "ProjectValues.hpp"
#include "RawZip.hpp"

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/KeyedArchiver.hpp>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <chrono>

namespace corvale_test {
namespace {

using corvale::CorvaleImportError;
using platform::files::testing::RawZipEntry;
using platform::files::testing::rawZip;
using persistent_store_test::compositionOf;
using persistent_store_test::documentOf;
using persistent_store_test::layerOf;

RawZipEntry entry(const QString& name, const QByteArray& content)
{
    RawZipEntry made;
    made.name = name.toUtf8();
    made.content = content;
    return made;
}

// A stored project of a masked image and a drawing sequence, exported; its entries to build packages from.
class Import : public PackageSandbox {
protected:
    void SetUp() override
    {
        model::ComposedElement image = layerOf(model::ImageElement(imageId, { 0, 0, 8, 8 }), 0);
        image.maskLoadable = writeMask(image.id, greyPattern(4));
        layerId = image.id;
        writeAsset(imageId, QStringLiteral("pic.png"), pngBytes(greyPattern(5)));
        const model::Drawing drawing(drawingId, { 0, 0, 5, 5 }, std::vector<model::DrawingElementWrapper> {}, 2);
        const model::CompositionDocument document = documentOf(compositionOf({ std::move(image),
            layerOf(model::DrawingSequence(QUuid::createUuid(), { drawing }, 12, std::nullopt, { 0, 0 }), 1) }));
        storeProject(document, { { imageId, model::DataLocator::assetDirectoryFilename("pic.png") } }, { layerId });
        const Outcome<QString> exported = exportPackage(document, pngBytes(greyPattern(6)));
        ASSERT_TRUE(exported.value);
        QByteArray bytes = readFile(*exported.value);
        bytes.replace(0, 4, QByteArray::fromHex("504b0304"));
        for (const ParsedEntry& parsed : parseZip(bytes)) {
            base.push_back(entry(parsed.name, parsed.data));
        }
        mediaBefore = mediaFiles();
        projectsBefore = projectCount();
    }

    [[nodiscard]] QString text(const QUuid& id) const { return id.toString(QUuid::WithoutBraces).toUpper(); }

    // The base entries with changes: each named entry replaced (or, with no content, left out), then more added.
    std::vector<RawZipEntry> changed(const std::map<QString, std::optional<QByteArray>>& replaced,
        const std::vector<RawZipEntry>& added = {}) const
    {
        std::vector<RawZipEntry> entries;
        for (const RawZipEntry& original : base) {
            const auto found = replaced.find(QString::fromUtf8(original.name));
            if (found == replaced.end()) {
                entries.push_back(original);
            } else if (found->second) {
                entries.push_back(entry(QString::fromUtf8(original.name), *found->second));
            }
        }
        entries.insert(entries.end(), added.begin(), added.end());
        return entries;
    }

    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString file = path(QStringLiteral("picked/") + name);
        writeFile(file, bytes);
        return file;
    }

    // Imports the bytes and expects the error, with nothing made: no files, no project, the picked file as it was.
    void expectRefused(const QString& name, const QByteArray& bytes, CorvaleImportError error)
    {
        const QString file = write(name, bytes);
        EXPECT_EQ(codeOf<CorvaleImportError>(import(file).error), error);
        expectNothingMade();
        EXPECT_EQ(readFile(file), bytes);
    }
    void expectNothingMade()
    {
        EXPECT_EQ(mediaFiles(), mediaBefore);
        EXPECT_EQ(projectCount(), projectsBefore);
    }

    std::optional<model::GalleryDocument> expectImported(const QString& name, const QByteArray& bytes)
    {
        const QString file = write(name, bytes);
        const Outcome<model::GalleryDocument> outcome = import(file);
        EXPECT_TRUE(outcome.value) << codeOf<CorvaleImportError>(outcome.error).has_value();
        EXPECT_EQ(readFile(file), bytes);
        return outcome.value;
    }

    QByteArray assetOf(const model::GalleryDocument& gallery)
    {
        const model::CompositionDocument project = storedProject(gallery);
        const model::ComposableElementWrapper& element = project.composition.composedElements.at(0).element;
        const std::optional<model::DataLocator> locator = store().dataLocator(element);
        return locator ? readFile(directories().assetsDirectoryURL(text(element.id()), locator->value(), false)->toLocalFile())
                       : QByteArray();
    }

    const QUuid imageId = QUuid::createUuid();
    const QUuid drawingId = QUuid::createUuid();
    QUuid layerId;
    std::vector<RawZipEntry> base;
    QStringList mediaBefore;
    std::size_t projectsBefore = 0;
};

TEST_F(Import, FirstWords)
{
    const QByteArray plain = rawZip(base);
    QByteArray signed_ = plain;
    signed_.replace(0, 4, QByteArray::fromHex("7963515a"));
    QByteArray reversed = plain;
    reversed.replace(0, 4, QByteArray::fromHex("5a516379"));
    QByteArray zeros = plain;
    zeros.replace(0, 4, QByteArray(4, '\0'));

    EXPECT_TRUE(expectImported(QStringLiteral("plain.plumo-cy"), plain));
    EXPECT_TRUE(expectImported(QStringLiteral("signed.plumo-cy"), signed_));
    EXPECT_TRUE(expectImported(QStringLiteral("plain.zip"), plain));
    projectsBefore = projectCount();
    mediaBefore = mediaFiles();
    expectRefused(QStringLiteral("signed.zip"), signed_, CorvaleImportError::createArchiveFailed);
    expectRefused(QStringLiteral("reversed.plumo-cy"), reversed, CorvaleImportError::createArchiveFailed);
    expectRefused(QStringLiteral("three.plumo-cy"), signed_.left(3), CorvaleImportError::createArchiveFailed);
    expectRefused(QStringLiteral("zeros.plumo-cy"), zeros, CorvaleImportError::createArchiveFailed);

    const QString readOnly = write(QStringLiteral("read-only.plumo-cy"), signed_);
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    const Outcome<model::GalleryDocument> outcome = import(readOnly);
    EXPECT_TRUE(outcome.value) << "a read-only package is only read";
    EXPECT_EQ(readFile(readOnly), signed_);
}

TEST_F(Import, TheAssetMapFromMapDataOrBuiltFromEntryNames)
{
    // Without a map, media named by their identifier and an extension are found by the identifier.
    const QByteArray picture = pngBytes(greyPattern(7));
    const auto renamed = changed({ { "map.data", std::nullopt }, { "pic.png", std::nullopt },
                                     { text(drawingId), std::nullopt } },
        { entry(text(imageId) + ".png", picture), entry(text(drawingId), base.at(2).content) });
    ASSERT_EQ(base.at(2).name, text(drawingId).toUtf8());
    const auto built = expectImported(QStringLiteral("no-map.plumo-cy"), rawZip(renamed));
    ASSERT_TRUE(built);
    EXPECT_EQ(assetOf(*built), picture);

    // A map that reads as something other than a dictionary of strings is replaced by the built one; one holding
    // classes a map never holds does not read at all.
    namespace archive = platform::archive;
    auto withMap = renamed;
    withMap.push_back(entry("map.data", archive::archivedData(archive::ArchiveObject::string("map"))));
    const auto fromString = expectImported(QStringLiteral("string-map.plumo-cy"), rawZip(withMap));
    ASSERT_TRUE(fromString);
    EXPECT_EQ(assetOf(*fromString), picture);
    withMap.back() = entry("map.data", archive::archivedData(archive::ArchiveObject::array({})));
    const Outcome<model::GalleryDocument> fromArray
        = import(write(QStringLiteral("array-map.plumo-cy"), rawZip(withMap)));
    try {
        ASSERT_TRUE(fromArray.error);
        std::rethrow_exception(fromArray.error);
    } catch (const archive::ArchiveException& error) {
        EXPECT_EQ(error.code(), archive::ArchiveError::disallowedClass);
    }

    // A readable map is used as it is: one that names nothing for the image fails.
    projectsBefore = projectCount();
    mediaBefore = mediaFiles();
    expectRefused(QStringLiteral("empty-map.plumo-cy"),
        rawZip(changed({ { "map.data", corvale::package_archives::archivedStringMap({}) } })),
        CorvaleImportError::nilAssetFilename);
}

TEST_F(Import, DataEntries)
{
    const QByteArray document = base.at(0).content;
    ASSERT_EQ(base.at(0).name, QByteArrayLiteral("zqcy2.data"));
    EXPECT_TRUE(expectImported(QStringLiteral("both.plumo-cy"),
        rawZip(changed({ { "zqcy2.data", QByteArrayLiteral("not read") } }, { entry("zqcy3.data", document) }))))
        << "zqcy3.data comes first";
    projectsBefore = projectCount();
    mediaBefore = mediaFiles();
    expectRefused(QStringLiteral("none.plumo-cy"), rawZip(changed({ { "zqcy2.data", std::nullopt } })),
        CorvaleImportError::dataEntryNotFound);
    expectRefused(QStringLiteral("earlier.plumo-cy"),
        rawZip(changed({ { "zqcy2.data", std::nullopt } }, { entry("zqcy.data", document) })),
        CorvaleImportError::nilLegacyCompositorDocument);
    expectRefused(QStringLiteral("not-a-dictionary.plumo-cy"),
        rawZip(changed({ { "zqcy2.data", corvale::package_archives::archivedStringMap({}) } })),
        CorvaleImportError::nilElementDocument);
}

TEST_F(Import, MissingEntriesFailAndRemoveWhatTheImportWrote)
{
    const QString mask = text(layerId) + ".PNG";
    const QByteArray maskBytes = [&] {
        for (const RawZipEntry& original : base) {
            if (original.name == mask.toUtf8()) {
                return original.content;
            }
        }
        return QByteArray();
    }();
    const struct {
        const char* name;
        std::vector<RawZipEntry> entries;
        CorvaleImportError error;
    } cases[] {
        { "no media entry", changed({ { "pic.png", std::nullopt } }), CorvaleImportError::missingAssetEntry },
        { "no mask entry", changed({ { mask, std::nullopt } }), CorvaleImportError::missingMaskEntry },
        { "a lower-case mask name", changed({ { mask, std::nullopt } }, { entry(text(layerId) + ".png", maskBytes) }),
            CorvaleImportError::missingMaskEntry },
        { "no drawing entry", changed({ { text(drawingId), std::nullopt } }), CorvaleImportError::nilDrawingEntry },
        { "drawing without shapes", changed({ { text(drawingId), corvale::package_archives::archivedStringMap({}) } }),
            CorvaleImportError::nilDrawingShapesData },
    };
    const QDir support(path(QStringLiteral("Application Support")));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        expectRefused(QStringLiteral("missing.plumo-cy"), rawZip(test.entries), test.error);
    }
    // An import that made the media folders takes them away again.
    for (const QString& folder : { QStringLiteral("Assets"), QStringLiteral("Masks") }) {
        ASSERT_TRUE(QDir(support.filePath(folder)).removeRecursively());
    }
    mediaBefore = mediaFiles();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        expectRefused(QStringLiteral("missing.plumo-cy"), rawZip(test.entries), test.error);
        EXPECT_FALSE(support.exists(QStringLiteral("Assets")));
        EXPECT_FALSE(support.exists(QStringLiteral("Masks")));
    }
}

// The gallery's clean-up can run while an import works (a project opened and left meanwhile): the mask the import
// has written for a layer it has not stored yet stays, and the imported layer keeps it.
TEST_F(Import, AMaskWrittenBeforeItsLayerIsStoredOutlivesTheCleanUpsMeanwhile)
{
    const QString file = write(QStringLiteral("running.plumo-cy"), rawZip(base));
    const QDir masks(path(QStringLiteral("Application Support/Masks")));
    const QStringList masksBefore = masks.entryList(QDir::Files);
    const auto importsMask = [&] { return masks.entryList(QDir::Files).size() > masksBefore.size(); };
    const platform::async::Promise<model::GalleryDocument> importing = corvale::importProjectPackage(services(), file);
    // The import stores its records through this thread: until it turns, the mask is written and its layer is not.
    const QDeadlineTimer deadline(std::chrono::minutes(1));
    while (!importsMask()) {
        ASSERT_FALSE(deadline.hasExpired()) << "the import never wrote its mask";
        QThread::msleep(5);
    }
    static_cast<void>(store().deleteOrphans());
    persistent_store::PersistentStore::deleteMediaOfAbandonedNotes(
        store().mainCoreDataModel().viewContext(), path(QStringLiteral("Application Support")));

    const Outcome<model::GalleryDocument> imported = await(importing);
    ASSERT_TRUE(imported.value);
    const model::CompositionDocument project = storedProject(*imported.value);
    const model::ComposedElement& layer = project.composition.composedElements.at(0);
    ASSERT_NE(layer.element.imageElement(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(masks.filePath(text(layer.id) + QStringLiteral(".PNG"))))
        << "the imported layer keeps its mask";
}

TEST_F(Import, ThumbnailFromThePackageOrRendered)
{
    const QByteArray packaged = pngBytes(greyPattern(6));
    const auto kept = expectImported(QStringLiteral("kept.plumo-cy"), rawZip(base));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->thumbnailData, packaged);

    renderedThumbnail = QByteArrayLiteral("rendered");
    for (const auto& [name, thumbnail] : std::vector<std::pair<QString, std::optional<QByteArray>>> {
             { QStringLiteral("none"), std::nullopt }, { QStringLiteral("not a picture"), QByteArray("junk") },
             { QStringLiteral("too large"), pngBytes(QImage(5000, 2, QImage::Format_Grayscale8)) } }) {
        SCOPED_TRACE(name.toStdString());
        const auto rendered = expectImported(QStringLiteral("rendered.plumo-cy"),
            rawZip(changed({ { "thumbnail.data", thumbnail } })));
        ASSERT_TRUE(rendered);
        EXPECT_EQ(rendered->thumbnailData, QByteArrayLiteral("rendered"));
        EXPECT_EQ(store().galleryDocument(*rendered->elementDocumentPersistentStoreId())->thumbnailData,
            QByteArrayLiteral("rendered"));
    }
    renderedThumbnail.reset();
    const auto without
        = expectImported(QStringLiteral("failed.plumo-cy"), rawZip(changed({ { "thumbnail.data", std::nullopt } })));
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->thumbnailData) << "a failed rendering leaves none";
}

TEST_F(Import, HostilePackagesAreRefusedWithNothingWrittenOutside)
{
    auto withMapValue = [&](const QString& value) {
        return changed({ { "map.data",
            corvale::package_archives::archivedStringMap(
                { { text(imageId), value }, { text(drawingId), text(drawingId) } }) } },
            { entry(value, "outside") });
    };
    std::vector<RawZipEntry> many = base;
    for (int i = 0; i < 10'001; ++i) {
        many.push_back(entry(QStringLiteral("x%1").arg(i), "x"));
    }
    std::vector<RawZipEntry> declared = base;
    std::vector<RawZipEntry> bomb = base;
    std::vector<RawZipEntry> encrypted = base;
    std::vector<RawZipEntry> crc = base;
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (base[i].name == "pic.png") {
            declared[i].declaredSize = 1ULL << 40;
            bomb[i].content = QByteArray(30 * 1024 * 1024, '\0');
            bomb[i].method = 8;
            encrypted[i].flags = 1;
            crc[i].crc = 0xDEADBEEF;
        }
    }
    QByteArray cut = rawZip(base);
    cut.chop(30);
    namespace archive = platform::archive;
    const auto archived = [](const QString& name) { return archive::ArchiveObject::string(name); };
    archive::ObjectDictionary imageMappedTwice;
    imageMappedTwice.entries = { { archived(text(imageId)), archived("pic.png") },
        { archived(text(drawingId)), archived(text(drawingId)) }, { archived(text(imageId)), archived("other.png") } };
    const QByteArray picture = pngBytes(greyPattern(7));
    const struct {
        const char* name;
        QByteArray bytes;
        CorvaleImportError error;
    } cases[] {
        { "../x as a map value", rawZip(withMapValue(QStringLiteral("../x"))), CorvaleImportError::packageRejected },
        { "/abs as a map value", rawZip(withMapValue(QStringLiteral("/abs"))), CorvaleImportError::packageRejected },
        { "a path as a map value", rawZip(withMapValue(QStringLiteral("a/b"))), CorvaleImportError::packageRejected },
        { "10,001 entries", rawZip(many), CorvaleImportError::packageRejected },
        { "a declared 1 TiB", rawZip(declared), CorvaleImportError::packageRejected },
        { "a deflate bomb", rawZip(bomb), CorvaleImportError::packageRejected },
        { "encryption", rawZip(encrypted), CorvaleImportError::packageRejected },
        { "a cut directory", cut, CorvaleImportError::createArchiveFailed },
        { "a media name twice", rawZip(changed({}, { entry("pic.png", pngBytes(greyPattern(8))) })),
            CorvaleImportError::packageRejected },
        { "the document entry twice", rawZip(changed({}, { entry("zqcy2.data", base.at(0).content) })),
            CorvaleImportError::packageRejected },
        { "an item twice in the map",
            rawZip(
                changed({ { "map.data", archive::archivedData(archive::ArchiveObject::dictionary(imageMappedTwice)) } },
                    { entry("other.png", picture) })),
            CorvaleImportError::packageRejected },
        { "an item as a JPEG and a PNG without a map",
            rawZip(changed({ { "map.data", std::nullopt }, { "pic.png", std::nullopt } },
                { entry(text(imageId) + ".jpg", picture), entry(text(imageId) + ".png", picture) })),
            CorvaleImportError::packageRejected },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        expectRefused(QStringLiteral("hostile.plumo-cy"), test.bytes, test.error);
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Application Support/Assets/x"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Application Support/x"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs")));

    const QString damaged = write(QStringLiteral("crc.plumo-cy"), rawZip(crc));
    const Outcome<model::GalleryDocument> outcome = import(damaged);
    try {
        ASSERT_TRUE(outcome.error);
        std::rethrow_exception(outcome.error);
    } catch (const platform::files::ZipException& error) {
        EXPECT_EQ(error.code(), platform::files::ZipError::crcMismatch);
    }
    expectNothingMade();
}

} // namespace
} // namespace corvale_test
