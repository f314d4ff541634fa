#include "DrawingEntry.hpp"
#include "PackageArchives.hpp"
#include "PackageParser.hpp"
#include "PackageSandbox.hpp"
#include "ProjectValues.hpp"

#include <Codable/JsonDecoder.hpp>
#include <Model/CloudKitElementDocument.hpp>

#include <QDir>
#include <QFileInfo>

namespace corvale_test {
namespace {

using corvale::CloudKitExportError;
using corvale::CorvaleExportError;
using model::DataLocator;
using persistent_store_test::compositionOf;
using persistent_store_test::documentOf;
using persistent_store_test::layerOf;

model::CompositionDocument cameraProject(std::optional<QString> filename)
{
    model::CompositionDocument document
        = documentOf(compositionOf({ layerOf(model::CameraElement(QUuid::createUuid()), 0) }));
    document.filename = std::move(filename);
    return document;
}

std::vector<ParsedEntry> packageEntries(const QString& path)
{
    QByteArray bytes = readFile(path);
    if (bytes.startsWith(QByteArray::fromHex("7963515a"))) {
        bytes.replace(0, 4, QByteArray::fromHex("504b0304"));
    }
    return parseZip(bytes);
}

QStringList namesOf(const std::vector<ParsedEntry>& entries)
{
    QStringList names;
    for (const ParsedEntry& entry : entries) {
        names.append(entry.name);
    }
    return names;
}

class Export : public PackageSandbox {
protected:
    Outcome<QString> exportJSON(const model::CompositionDocument& document)
    {
        return await(corvale::exportJSONArchive(services(), model::makeElementDocument(document), std::nullopt));
    }
    QStringList exportFolders() const
    {
        return QDir(path(QStringLiteral("tmp"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

TEST_F(Export, FileNamesFromTheProjectsFilename)
{
    const struct {
        const char* name;
        std::optional<QString> filename;
        QString package;
        QString archive;
    } cases[] {
        { "absent", std::nullopt, "project.plumo-cy", "project.zip" },
        { "package extension", "x.plumo-cy", "x.plumo-cy", "x.plumo-cy.zip" },
        { "zip extension", "x.zip", "x.zip", "x.zip.zip" },
        { "another extension", "a.b", "a.b.plumo-cy", "a.b.zip" },
        { "parent folder", "../x", "x.plumo-cy", "x.zip" },
        { "folder", "a/b", "b.plumo-cy", "b.zip" },
        { "empty", "", "project.plumo-cy", "project.zip" },
        { "dot dot", "..", "project.plumo-cy", "project.zip" },
        { "control characters", "a\nb\tc", "abc.plumo-cy", "abc.zip" },
        { "300 characters", QString(300, u'n'), QString(200, u'n') + ".plumo-cy", QString(200, u'n') + ".zip" },
        { "300 two-byte characters", QString(300, u'é'), QString(100, u'é') + ".plumo-cy",
            QString(100, u'é') + ".zip" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const Outcome<QString> package = exportPackage(cameraProject(test.filename));
        ASSERT_TRUE(package.value);
        EXPECT_EQ(QFileInfo(*package.value).fileName(), test.package);
        EXPECT_EQ(QFileInfo(*package.value).dir().dirName().left(7), QStringLiteral("export-")) << "its own folder";
        const QByteArray firstWord = readFile(*package.value).left(4);
        EXPECT_EQ(firstWord, QByteArray::fromHex(test.package.endsWith(".zip") ? "504b0304" : "7963515a"));
        // A project of camera layers only: the document and an empty map.
        const std::vector<ParsedEntry> entries = packageEntries(*package.value);
        EXPECT_EQ(namesOf(entries), (QStringList { "zqcy2.data", "map.data" }));
        EXPECT_EQ(corvale::package_archives::stringMap(entries.at(1).data), (std::map<QString, QString> {}));

        const Outcome<QString> archive = exportJSON(cameraProject(test.filename));
        ASSERT_TRUE(archive.value);
        EXPECT_EQ(QFileInfo(*archive.value).fileName(), test.archive);
        EXPECT_EQ(readFile(*archive.value).left(4), QByteArray::fromHex("504b0304"));
    }
    EXPECT_EQ(exportFolders().size(), 2 * std::size(cases)) << "every export apart from the others";
}

TEST_F(Export, FailedExportsRemoveTheirFolder)
{
    model::CompositionDocument document = cameraProject(QStringLiteral("x"));
    document.composition.composedElements.push_back(
        layerOf(model::ImageElement(QUuid::createUuid(), { 0, 0, 1, 1 }), 1));
    // An image never stored: the store's error ends the export.
    EXPECT_TRUE(exportPackage(document).error);
    EXPECT_TRUE(exportJSON(document).error);
    EXPECT_TRUE(exportFolders().isEmpty());
}

// Which locator each export takes for which element, and the case it raises for the others.
TEST_F(Export, LocatorsPerExporter)
{
    const platform::photos::PhotoAsset photo = addPhoto(QStringLiteral("p.png"), pngBytes(greyPattern(1)));
    writeFile(path(QStringLiteral("Samples/sample.png")), pngBytes(greyPattern(2)));
    const QString cloud = QStringLiteral(R"({"cloudIdentifier":"c","localIdentifier":"%1"})").arg(photo.localIdentifier);
    enum class Element { image, pdf, video };
    using PE = CorvaleExportError;
    using JE = CloudKitExportError;
    struct Expected {
        std::optional<PE> package;
        std::optional<JE> archive;
        // For the package export's photo-locator failure, which the JSON export raises from the other enumeration.
        bool archiveRaisesPackageCase = false;
    };
    const struct {
        const char* name;
        Element element;
        DataLocator locator;
        Expected expected;
    } cases[] {
        { "image, photo", Element::image, DataLocator::localIdentifier(photo.localIdentifier), {} },
        { "image, cloud record", Element::image, DataLocator::cloudIdentifier(cloud),
            { std::nullopt, JE::unimplementedDataLocatorType } },
        { "video, cloud record without a local id", Element::video, DataLocator::cloudIdentifier("{}"),
            { PE::localIdentifierNotFound, std::nullopt, true } },
        { "video, missing photo", Element::video, DataLocator::localIdentifier("gone"),
            { PE::nilAsset, JE::nilAsset } },
        { "video, a picture", Element::video, DataLocator::localIdentifier(photo.localIdentifier), {} },
        { "pdf, photo", Element::pdf, DataLocator::localIdentifier(photo.localIdentifier),
            { PE::unimplementedDataLocatorType, JE::unimplementedDataLocatorType } },
        { "image, asset file", Element::image, DataLocator::assetDirectoryFilename("f.png"), {} },
        { "image, asset path outside", Element::image, DataLocator::assetDirectoryFilename("../f.png"),
            { PE::nilURL, JE::nilURL } },
        { "pdf, sample", Element::pdf, DataLocator::resourceName("sample.png"),
            { PE::unimplementedDataLocatorType, std::nullopt } },
        { "image, missing sample", Element::image, DataLocator::resourceName("none.png"),
            { PE::unimplementedDataLocatorType, JE::nilResourceURL } },
        { "video, application support", Element::video, DataLocator::applicationSupport("x"),
            { PE::unimplementedDataLocatorType, JE::unimplementedDataLocatorType } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const QUuid id = QUuid::createUuid();
        const model::ComposableElementWrapper element = test.element == Element::image
            ? model::ComposableElementWrapper(model::ImageElement(id, { 0, 0, 1, 1 }))
            : test.element == Element::pdf
            ? model::ComposableElementWrapper(model::PDFElement(id, { 0, 0, 1, 1 }, 1))
            : model::ComposableElementWrapper(model::VideoElement(id, { 0, 0, 1, 1 }, 1, QTransform()));
        writeAsset(id, QStringLiteral("f.png"), pngBytes(greyPattern(3)));
        // A nested composition: its media are exported like the project's own.
        const model::CompositionDocument document
            = documentOf(compositionOf({ layerOf(compositionOf({ layerOf(element, 0) }), 0) }));
        static_cast<void>(storeProject(document, { { id, test.locator } }, {}));

        const Outcome<QString> package = exportPackage(document);
        EXPECT_EQ(package.value.has_value(), !test.expected.package);
        if (test.expected.package) {
            EXPECT_EQ(codeOf<PE>(package.error), test.expected.package);
        }
        const Outcome<QString> archive
            = await(corvale::exportJSONArchive(services(), model::makeElementDocument(document), std::nullopt));
        const bool archiveFails = test.expected.archive || test.expected.archiveRaisesPackageCase;
        EXPECT_EQ(archive.value.has_value(), !archiveFails);
        if (test.expected.archiveRaisesPackageCase) {
            EXPECT_EQ(codeOf<PE>(archive.error), test.expected.package);
        } else if (test.expected.archive) {
            EXPECT_EQ(codeOf<JE>(archive.error), test.expected.archive);
        }
    }
}

TEST_F(Export, AMovieMpeg4CannotCarryFailsTheExportSession)
{
    const platform::photos::PhotoAsset movie = addMovie(QStringLiteral("alpha.mov"), true);
    const model::VideoElement video(QUuid::createUuid(), { 0, 0, 64, 48 }, 10, QTransform());
    const model::CompositionDocument document = documentOf(compositionOf({ layerOf(video, 0) }));
    static_cast<void>(storeProject(document, { { video.id(), DataLocator::localIdentifier(movie.localIdentifier) } }, {}));
    EXPECT_EQ(codeOf<CorvaleExportError>(exportPackage(document).error), CorvaleExportError::exportSessionFailed);
    EXPECT_EQ(codeOf<CloudKitExportError>(exportJSON(document).error), CloudKitExportError::exportSessionFailed);
    EXPECT_TRUE(exportFolders().isEmpty());
}

TEST_F(Export, TheJsonArchiveHoldsMediaThenTheDocumentThenMasksAndThumbnail)
{
    const RoundTripProject source = storeRoundTripProject();
    const Outcome<QString> archive = await(corvale::exportJSONArchive(
        services(), model::makeElementDocument(source.document), source.thumbnail));
    ASSERT_TRUE(archive.value);
    EXPECT_EQ(QFileInfo(*archive.value).fileName(), QStringLiteral("file.zip"));
    const std::vector<ParsedEntry> entries = packageEntries(*archive.value);
    const QStringList names = namesOf(entries);
    ASSERT_EQ(names.size(), 13);
    EXPECT_EQ(names[8], QStringLiteral("document.json"));
    EXPECT_FALSE(names.contains(QStringLiteral("map.data")));
    EXPECT_TRUE(names[9].endsWith(".PNG") && names[11].endsWith(".PNG"));
    EXPECT_EQ(names[12], QStringLiteral("thumbnail.png"));
    EXPECT_EQ(entries[12].data, source.thumbnail);
    for (const ParsedEntry& entry : entries) {
        EXPECT_TRUE(entry.crcMatches);
    }

    const QByteArray json = entries[8].data;
    EXPECT_TRUE(json.contains("\n    ")) << "pretty-printed";
    const document_test_fixtures::RecordingDispatch dispatch;
    const auto document = codable::JsonDecoder(dispatch).decode<model::CloudKitElementDocument>(json);
    ASSERT_EQ(document.assetMap.size(), 8U);
    for (const auto& [id, name] : document.assetMap) {
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    }
    for (const model::ComposedElement& layer : source.document.composition.composedElements) {
        if (const model::DrawingSequence* sequence = layer.element.drawingSequence()) {
            for (const model::Drawing& drawing : sequence->drawings) {
                EXPECT_EQ(document.assetMap.at(drawing.id), drawing.id.toString(QUuid::WithoutBraces).toUpper());
            }
        }
    }
}

TEST_F(Export, ADrawingSequenceDocumentExportsButDoesNotImport)
{
    const model::Drawing drawing(QUuid::createUuid(), { 0, 0, 5, 5 }, std::vector<model::DrawingElementWrapper> {}, 2);
    const model::DrawingSequence sequence(QUuid::createUuid(), { drawing }, 12, std::nullopt, { 0, 0 });
    store().insertDrawingSequence(sequence, drawingData(), store().mainStoreIdentifier());
    const std::optional<model::DrawingSequenceDocument> document = store().drawingSequenceDocument(sequence, true);
    ASSERT_TRUE(document);

    const Outcome<QString> package = await(corvale::exportProjectPackage(
        services(), model::makeElementDocument(*document), QByteArray("thumb")));
    ASSERT_TRUE(package.value);
    EXPECT_EQ(QFileInfo(*package.value).fileName(), QStringLiteral("project.plumo-cy"));
    EXPECT_EQ(namesOf(packageEntries(*package.value)),
        (QStringList { "zqcy3.data", drawing.id.toString(QUuid::WithoutBraces).toUpper(), "map.data",
            "thumbnail.data" }));

    const QStringList before = mediaFiles();
    const std::size_t projects = projectCount();
    const Outcome<model::GalleryDocument> imported = import(*package.value);
    EXPECT_EQ(codeOf<corvale::CorvaleImportError>(imported.error), corvale::CorvaleImportError::unknownElementDocument);
    EXPECT_EQ(mediaFiles(), before);
    EXPECT_EQ(projectCount(), projects);
}

TEST_F(Export, ADrawingWithoutShapesFailsThePackageButNotTheJsonArchive)
{
    const model::Drawing drawing(QUuid::createUuid(), { 0, 0, 5, 5 }, std::vector<model::DrawingElementWrapper> {}, 2);
    const model::DrawingSequence sequence(QUuid::createUuid(), { drawing }, 12, std::nullopt, { 0, 0 });
    const persistent_store::DrawingStoreDataProvider stored = drawingData();
    store().insertDrawingSequence(
        sequence,
        [&stored](const model::Drawing& made) {
            auto data = stored(made);
            data.first.shapesData.reset();
            return data;
        },
        store().mainStoreIdentifier());
    const std::optional<model::DrawingSequenceDocument> document = store().drawingSequenceDocument(sequence, true);
    ASSERT_TRUE(document);

    const Outcome<QString> package = await(corvale::exportProjectPackage(
        services(), model::makeElementDocument(*document), QByteArray("thumb")));
    EXPECT_EQ(codeOf<CorvaleExportError>(package.error), CorvaleExportError::nilShapesData);

    const Outcome<QString> archive
        = await(corvale::exportJSONArchive(services(), model::makeElementDocument(*document), std::nullopt));
    ASSERT_TRUE(archive.value);
    const std::vector<ParsedEntry> entries = packageEntries(*archive.value);
    const auto entry = std::ranges::find_if(entries, [&drawing](const ParsedEntry& parsed) {
        return parsed.name == drawing.id.toString(QUuid::WithoutBraces).toUpper();
    });
    ASSERT_NE(entry, entries.end());
    try {
        static_cast<void>(corvale::drawing_entry::read(entry->data, drawing.version));
        ADD_FAILURE() << "the entry has shapes";
    } catch (const corvale::CorvaleImportException& error) {
        EXPECT_EQ(error.code(), corvale::CorvaleImportError::nilDrawingShapesData);
    }
}

} // namespace
} // namespace corvale_test
