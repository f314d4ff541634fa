#include <ComposedElementToolsView/ComposedElementPasteboard.hpp>
#include <ComposedElementToolsView/ComposedElementPasteboardError.hpp>

#include "ProjectValues.hpp"
#include "Sandbox.hpp"

#include <Common/Directories.hpp>
#include <DictionaryRepresentable/LayerClipboard.hpp>
#include <DocumentTestFixtures/RecordingDispatch.hpp>
#include <Model/MaskToolBuffers.hpp>
#include <PersistentStore/ClipboardLayer.hpp>

#include <platform/ui/Pasteboard.hpp>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

// Readable failures for Qt's strings.
inline void PrintTo(const QString& value, std::ostream* os)
{
    *os << value.toStdString();
}
inline void PrintTo(const QStringList& value, std::ostream* os)
{
    *os << value.join(QStringLiteral(", ")).toStdString();
}

namespace composed_element_tools_view {
namespace {

using E = ComposedElementPasteboardError;
using persistent_store_test::compositionOf;
using persistent_store_test::documentOf;
using persistent_store_test::layerOf;
using persistent_store_test::textElementValue;

const QString layerType = QString::fromLatin1(persistent_store::composedElementMimeType);

QString text(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

bool sameFile(const QString& a, const QString& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a.toStdString(), b.toStdString(), error);
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

std::optional<E> pasteboardError(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ComposedElementPasteboardException& error) {
        return error.code();
    }
    return std::nullopt;
}

// A store and folders of their own, a pasteboard in memory and the pasteboard folder in the sandbox.
struct Stage {
    corvale_test::Sandbox sandbox;
    platform::ui::MemoryPasteboard board;
    document_test_fixtures::RecordingDispatch dispatch;
    std::optional<std::int64_t> defaultDuration;
    bool chromaByDefault = false;
    ComposedElementPasteboard pasteboard { LayerPasteboardServices { board, sandbox.store(), sandbox.directories(),
        dispatch, sandbox.path(QStringLiteral("tmp/ComposedElementPasteboard")), [this] { return defaultDuration; },
        [this] { return chromaByDefault; } } };

    QString folder(const QString& relative = {}) const
    {
        return pasteboard.folder() + (relative.isEmpty() ? QString() : QStringLiteral("/") + relative);
    }
    QString asset(const QUuid& elementId, const QString& name) const
    {
        return sandbox.path(QStringLiteral("Application Support/Assets/%1/%2").arg(text(elementId), name));
    }
    QString mask(const QUuid& layerId) const
    {
        return sandbox.path(QStringLiteral("Application Support/Masks/%1.PNG").arg(text(layerId)));
    }
    QStringList folderEntries() const
    {
        QStringList entries;
        QDir root(folder());
        for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QString& file : QDir(root.filePath(sub)).entryList(QDir::Files)) {
                entries.append(sub + QStringLiteral("/") + file);
            }
        }
        entries.sort();
        return entries;
    }

    // The project stored with its media files written and its masks in place; the stored document back.
    model::CompositionDocument storedProject(std::vector<model::ComposedElement> layers,
        const std::map<QUuid, model::DataLocator>& locators = {}, const std::set<QUuid>& masked = {})
    {
        for (const auto& [id, locator] : locators) {
            if (locator.kind() == model::DataLocator::Kind::assetDirectoryFilename) {
                sandbox.writeAsset(id, locator.value(), QByteArray("media of ") + text(id).toLatin1());
            }
        }
        model::CompositionDocument document = documentOf(compositionOf(std::move(layers)));
        document.playheadTick = 30;
        model::CompositionDocument stored = sandbox.storedProject(sandbox.storeProject(document, locators, masked));
        // The store names masks in the application's own folder; these tests keep them in the sandbox.
        for (model::ComposedElement& layer : stored.composition.composedElements) {
            layer = withSandboxMasks(layer);
        }
        return stored;
    }

    model::ComposedElement maskedLayer(model::ComposedElement layer, int seed)
    {
        layer.maskLoadable = sandbox.writeMask(layer.id, corvale_test::greyPattern(seed));
        masks[layer.id] = layer.maskLoadable;
        return layer;
    }

    model::ComposedElement withSandboxMasks(const model::ComposedElement& layer) const
    {
        model::ComposedElement result = layer;
        const auto found = masks.find(layer.id);
        result.maskLoadable = found != masks.end() ? found->second : nullptr;
        if (const model::Composition* composition = layer.element.composition()) {
            model::Composition nested = *composition;
            for (model::ComposedElement& inner : nested.composedElements) {
                inner = withSandboxMasks(inner);
            }
            result.element = model::ComposableElementWrapper(std::move(nested));
        }
        return result;
    }

    std::map<QUuid, std::shared_ptr<model::MaskLoadable>> masks;
};

model::ComposedElement imageLayerWith(const QUuid& elementId, QSizeF size = QSizeF(400, 300))
{
    return layerOf(model::ImageElement(elementId, QRectF(QPointF(-size.width() / 2, -size.height() / 2), size)), 0);
}

const model::ComposedElement& onlyNewLayer(const model::CompositionDocument& before, const model::CompositionDocument& after)
{
    EXPECT_EQ(after.composition.composedElements.size(), before.composition.composedElements.size() + 1);
    EXPECT_TRUE(after.selectedComposedElement.has_value());
    return *after.selectedComposedElement;
}

TEST(ComposedElementPasteboardTest, AnImageLayerTravelsAsAHardLinkAndPastesTwiceAsTwoLayers)
{
    Stage stage;
    const QUuid elementId = QUuid::createUuid();
    const model::DataLocator locator = model::DataLocator::assetDirectoryFilename(QStringLiteral("IMG_0001.png"));
    const model::CompositionDocument project = stage.storedProject({ imageLayerWith(elementId) }, { { elementId, locator } });
    const model::ComposedElement& original = project.composition.composedElements.front();

    stage.pasteboard.copyToPasteboard(original);
    EXPECT_TRUE(stage.board.contains(layerType));
    EXPECT_EQ(persistent_store::clipboardLayerUuid(stage.board), text(original.id));
    EXPECT_TRUE(sameFile(stage.folder(text(elementId) + QStringLiteral("/IMG_0001.png")),
        stage.asset(elementId, QStringLiteral("IMG_0001.png"))));
    EXPECT_TRUE(stage.pasteboard.canPaste());

    const model::CompositionDocument once = stage.pasteboard.pasteFromPasteboard(project, false);
    const model::ComposedElement first = onlyNewLayer(project, once);
    const model::CompositionDocument twice = stage.pasteboard.pasteFromPasteboard(once, false);
    const model::ComposedElement second = onlyNewLayer(once, twice);
    std::set<QUuid> ids { original.id, first.id, second.id };
    std::set<QUuid> elements { elementId, first.element.id(), second.element.id() };
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(elements.size(), 3u);
    for (const model::ComposedElement& pasted : { first, second }) {
        EXPECT_EQ(pasted.startTick, 30);
        EXPECT_TRUE(sameFile(stage.asset(pasted.element.id(), QStringLiteral("IMG_0001.png")),
            stage.asset(elementId, QStringLiteral("IMG_0001.png"))));
        EXPECT_EQ(stage.sandbox.store().dataLocator(pasted.element), locator);
    }
    // Saved into the stored project.
    EXPECT_EQ(stage.sandbox.storedProject(stage.sandbox.store().galleryDocuments(
                  stage.sandbox.store().mainStoreIdentifier()).front())
                  .composition.composedElements.size(),
        3u);
}

TEST(ComposedElementPasteboardTest, ANestedCompositionCarriesItsMasksDrawingsAndMediaAtAnyDepth)
{
    Stage stage;
    const QUuid imageId = QUuid::createUuid();
    const QUuid videoId = QUuid::createUuid();
    const model::Drawing drawing(QUuid::createUuid(), { 0, 0, 10, 10 }, std::vector<model::DrawingElementWrapper> {}, 4);
    const model::ComposedElement maskedImage = stage.maskedLayer(imageLayerWith(imageId), 1);
    const model::ComposedElement video
        = layerOf(model::VideoElement(videoId, { -960, -540, 1920, 1080 }, 150, QTransform()), 1);
    const model::ComposedElement maskedText = stage.maskedLayer(layerOf(textElementValue(), 0), 2);
    const model::ComposedElement sequence
        = layerOf(model::DrawingSequence(QUuid::createUuid(), { drawing }, 12, std::nullopt, { 1, 2 }), 2);
    const model::ComposedElement inner = layerOf(compositionOf({ maskedText }), 3);
    const model::ComposedElement outer
        = stage.maskedLayer(layerOf(compositionOf({ maskedImage, video, sequence, inner }), 0), 3);
    const std::map<QUuid, model::DataLocator> locators {
        { imageId, model::DataLocator::assetDirectoryFilename(QStringLiteral("still.png")) },
        { videoId, model::DataLocator::assetDirectoryFilename(QStringLiteral("clip.mov")) },
    };
    const model::CompositionDocument project
        = stage.storedProject({ outer }, locators, { outer.id, maskedImage.id, maskedText.id });

    stage.pasteboard.copyToPasteboard(project.composition.composedElements.front());
    QStringList expected { text(drawing.id) + "/drawing.dat", text(imageId) + "/still.png",
        text(maskedImage.id) + "/mask.png", text(maskedText.id) + "/mask.png", text(outer.id) + "/mask.png",
        text(videoId) + "/clip.mov" };
    expected.sort();
    EXPECT_EQ(stage.folderEntries(), expected);

    const model::CompositionDocument pasted = stage.pasteboard.pasteFromPasteboard(project, true);
    const model::ComposedElement& layer = onlyNewLayer(project, pasted);
    ASSERT_TRUE(layer.element.isComposition());
    const model::Composition& composition = *layer.element.composition();
    ASSERT_EQ(composition.composedElements.size(), 4u);
    const auto maskBytes = [&](const QUuid& id) { return corvale_test::readFile(stage.mask(id)); };
    EXPECT_EQ(maskBytes(layer.id), maskBytes(outer.id));
    EXPECT_EQ(maskBytes(composition.composedElements[0].id), maskBytes(maskedImage.id));
    const model::ComposedElement& pastedInner = composition.composedElements[3];
    ASSERT_TRUE(pastedInner.element.isComposition());
    EXPECT_EQ(maskBytes(pastedInner.element.composition()->composedElements[0].id), maskBytes(maskedText.id));
    EXPECT_NE(layer.maskLoadable->maskSize(), QSizeF(0, 0));

    const std::map<QUuid, model::DataLocator> pastedLocators = stage.sandbox.store().dataLocators(composition);
    const QUuid freshVideo = composition.composedElements[1].element.id();
    EXPECT_NE(freshVideo, videoId);
    EXPECT_EQ(pastedLocators.at(freshVideo), locators.at(videoId));
    EXPECT_TRUE(sameFile(stage.asset(freshVideo, QStringLiteral("clip.mov")), stage.asset(videoId, QStringLiteral("clip.mov"))));

    const model::ComposedElement& pastedSequence = composition.composedElements[2];
    ASSERT_TRUE(pastedSequence.element.isDrawingSequence());
    const model::Drawing& pastedDrawing = pastedSequence.element.drawingSequence()->drawings.front();
    EXPECT_NE(pastedDrawing.id, drawing.id);
    const auto stored = stage.sandbox.store().drawingRenderingData(*pastedDrawing.persistentStoreId);
    EXPECT_EQ(stored.vertexData, stage.sandbox.drawings.at(drawing.id).rendering.vertexData);
}

TEST(ComposedElementPasteboardTest, LayersWithoutMediaWriteNoLocatorAndNoAssetFile)
{
    Stage stage;
    const model::Drawing drawing(QUuid::createUuid(), { 0, 0, 10, 10 }, std::vector<model::DrawingElementWrapper> {}, 1);
    const model::CompositionDocument project = stage.storedProject({
        layerOf(model::CameraElement(QUuid::createUuid()), 0),
        layerOf(textElementValue(), 1),
        layerOf(model::DrawingSequence(QUuid::createUuid(), { drawing }, 12, std::nullopt, { 1, 2 }), 2),
    });
    for (const model::ComposedElement& layer : project.composition.composedElements) {
        stage.pasteboard.copyToPasteboard(layer);
        const common::Directories& directories = stage.sandbox.directories();
        dictionary_representable::IdMap idMap;
        const auto read = dictionary_representable::pastedLayer(*stage.board.data(layerType), idMap,
            dictionary_representable::LayerReadingServices { stage.dispatch, directories, false });
        EXPECT_EQ(read.dataLocator, std::nullopt);
        EXPECT_FALSE(QFileInfo::exists(stage.folder(text(layer.element.id()))));
        const model::CompositionDocument pasted = stage.pasteboard.pasteFromPasteboard(project, false);
        EXPECT_EQ(onlyNewLayer(project, pasted).element.kind(), layer.element.kind());
    }
    // Each copy starts from an empty folder: only the last one's drawing is there.
    EXPECT_EQ(stage.folderEntries(), QStringList { text(drawing.id) + "/drawing.dat" });
}

TEST(ComposedElementPasteboardTest, MediaLayersWithoutALocatorFailToPaste)
{
    Stage stage;
    const model::CompositionDocument project = stage.storedProject({ layerOf(textElementValue(), 0) });
    const std::vector<model::ComposedElement> layers {
        imageLayerWith(QUuid::createUuid()),
        layerOf(model::PDFElement(QUuid::createUuid(), { -306, -396, 612, 792 }, 1, {}), 0),
        layerOf(model::VideoElement(QUuid::createUuid(), { -960, -540, 1920, 1080 }, 150, QTransform()), 0),
    };
    for (const model::ComposedElement& layer : layers) {
        stage.board.setData(layerType, dictionary_representable::layerClipboardData(layer, std::nullopt));
        EXPECT_EQ(pasteboardError([&] { std::ignore = stage.pasteboard.pasteFromPasteboard(project, false); }),
            E::dataLocatorNotFound);
    }
}

TEST(ComposedElementPasteboardTest, HostileLocatorsArePastedNowhere)
{
    Stage stage;
    const model::CompositionDocument project = stage.storedProject({ layerOf(textElementValue(), 0) });
    const QStringList before = stage.sandbox.mediaFiles();
    for (const char* hostile : { "../x", "a/b", "/etc/passwd", "..", "" }) {
        SCOPED_TRACE(hostile);
        stage.board.setData(layerType,
            dictionary_representable::layerClipboardData(imageLayerWith(QUuid::createUuid()),
                model::DataLocator::assetDirectoryFilename(QString::fromUtf8(hostile))));
        EXPECT_THROW(std::ignore = stage.pasteboard.pasteFromPasteboard(project, false), std::exception);
        EXPECT_EQ(stage.sandbox.mediaFiles(), before);
    }
}

TEST(ComposedElementPasteboardTest, APartialCopyThrowsAndAFailedPasteLeavesNoFile)
{
    Stage stage;
    const QUuid elementId = QUuid::createUuid();
    const model::ComposedElement masked = stage.maskedLayer(imageLayerWith(elementId), 5);
    const model::CompositionDocument project = stage.storedProject({ masked },
        { { elementId, model::DataLocator::assetDirectoryFilename(QStringLiteral("a.png")) } }, { masked.id });
    const model::ComposedElement& stored = project.composition.composedElements.front();

    // The mask file is gone: the copy is incomplete and says so.
    const QByteArray maskBytes = corvale_test::readFile(stage.mask(masked.id));
    QFile::remove(stage.mask(masked.id));
    EXPECT_THROW(stage.pasteboard.copyToPasteboard(stored), std::exception);
    corvale_test::writeFile(stage.mask(masked.id), maskBytes);

    stage.pasteboard.copyToPasteboard(stored);
    QFile::remove(stage.folder(text(masked.id) + QStringLiteral("/mask.png")));
    const QStringList before = stage.sandbox.mediaFiles();
    EXPECT_THROW(std::ignore = stage.pasteboard.pasteFromPasteboard(project, false), std::exception);
    EXPECT_EQ(stage.sandbox.mediaFiles(), before);
}

QImage greyPixels(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_Grayscale8);
}

model::CompositionDocument withMask(
    model::CompositionDocument document, const QUuid& layerId, std::shared_ptr<model::MaskLoadable> mask)
{
    for (model::ComposedElement& layer : document.composition.composedElements) {
        if (layer.id == layerId) {
            layer.maskLoadable = mask;
        }
    }
    return document;
}

// A pasted layer's mask is a snapshot of its stored file, as a layer read from the store shows: after a mask edit
// is saved over the stored file, the pasted document (where an undo goes back to) still shows and saves its mask.
TEST(ComposedElementPasteboardTest, APastedMaskStaysWithItsDocumentWhenAnEditIsSavedOverTheStoredFile)
{
    Stage stage;
    // The store writes masks into the application's folders; this paste puts them there too.
    ComposedElementPasteboard pasteboard { LayerPasteboardServices { stage.board, stage.sandbox.store(),
        common::Directories::shared(), stage.dispatch, stage.folder(), [] { return std::optional<std::int64_t>(); },
        [] { return false; } } };
    const model::ComposedElement masked = stage.maskedLayer(layerOf(textElementValue(), 0), 7);
    const model::CompositionDocument project = stage.storedProject({ masked }, {}, { masked.id });
    pasteboard.copyToPasteboard(project.composition.composedElements.front());
    const model::CompositionDocument pasted = pasteboard.pasteFromPasteboard(project, false);
    const model::ComposedElement layer = onlyNewLayer(project, pasted);
    const QString storedFile = common::maskImageURL(text(layer.id), false)->toLocalFile();
    ASSERT_NE(layer.maskLoadable, nullptr);
    EXPECT_EQ(QFileInfo(layer.maskLoadable->url().toLocalFile()).path(),
        *model::MaskToolMaskBuffer::savedBuffersDirectory());
    EXPECT_EQ(greyPixels(layer.maskLoadable->url().toLocalFile()), corvale_test::greyPattern(7));

    // The mask tool commits another mask, a saved buffer file, and the edit is saved.
    const QString committed = *model::MaskToolMaskBuffer::savedBuffersDirectory() + QStringLiteral("/")
        + text(QUuid::createUuid());
    corvale_test::writeFile(committed, corvale_test::pngBytes(corvale_test::greyPattern(8)));
    stage.sandbox.store().updateCompositionDocument(
        withMask(pasted, layer.id, model::MaskLoadable::create(QUrl::fromLocalFile(committed), layer.id)));
    EXPECT_EQ(greyPixels(storedFile), corvale_test::greyPattern(8));

    // Back to the pasted document, without reopening anything.
    EXPECT_EQ(greyPixels(layer.maskLoadable->url().toLocalFile()), corvale_test::greyPattern(7));
    stage.sandbox.store().updateCompositionDocument(pasted);
    EXPECT_EQ(greyPixels(storedFile), corvale_test::greyPattern(7));
    QFile::remove(storedFile);
}

struct PictureCase {
    const char* name;
    bool qtImage;
    std::optional<QByteArray> png;
    std::optional<QByteArray> jpeg;
    bool layer;
    std::optional<double> width;
};

TEST(ComposedElementPasteboardTest, PicturesPasteInTheirOrderOfPreferenceAfterALayer)
{
    const QByteArray png = encoded(filled({ 20, 10 }, Qt::blue), "PNG");
    const QByteArray jpeg = encoded(filled({ 30, 10 }, Qt::green), "JPEG");
    const std::vector<PictureCase> cases {
        { "all three", true, png, jpeg, false, 10 },
        { "png and jpeg", false, png, jpeg, false, 20 },
        { "jpeg", false, std::nullopt, jpeg, false, 30 },
        { "damaged png before a jpeg", false, QByteArray("not a png"), jpeg, false, std::nullopt },
        { "nothing", false, std::nullopt, std::nullopt, false, std::nullopt },
        { "a layer beside pictures", true, png, std::nullopt, true, 400 },
    };
    for (const PictureCase& c : cases) {
        Stage stage;
        const model::CompositionDocument project = stage.storedProject({ layerOf(textElementValue(), 0) });
        // What another application would have put on the pasteboard.
        const auto offer = [&stage, &c] {
            stage.board.clear();
            if (c.qtImage) {
                stage.board.setImage(filled({ 10, 10 }, Qt::red));
            }
            if (c.png) {
                stage.board.addData(QString::fromLatin1(platform::ui::Pasteboard::pngType), *c.png);
            }
            if (c.jpeg) {
                stage.board.addData(QString::fromLatin1(platform::ui::Pasteboard::jpegType), *c.jpeg);
            }
            if (c.layer) {
                const QUuid id = QUuid::createUuid();
                stage.sandbox.writeAsset(id, QStringLiteral("b.png"), QByteArray("b"));
                std::filesystem::create_directories(stage.folder(text(id)).toStdString());
                std::filesystem::create_hard_link(stage.asset(id, QStringLiteral("b.png")).toStdString(),
                    stage.folder(text(id) + "/b.png").toStdString());
                stage.board.addData(layerType,
                    dictionary_representable::layerClipboardData(
                        imageLayerWith(id), model::DataLocator::assetDirectoryFilename(QStringLiteral("b.png"))));
            }
        };
        if (!c.width) {
            offer();
            EXPECT_EQ(pasteboardError([&] { std::ignore = stage.pasteboard.pasteFromPasteboard(project, false); }),
                E::nilComposedElementData)
                << c.name;
            continue;
        }
        stage.pasteboard.copyToPasteboard(project.composition.composedElements.front());
        offer();
        const model::CompositionDocument pasted = stage.pasteboard.pasteFromPasteboard(project, false);
        const model::ComposedElement& layer = onlyNewLayer(project, pasted);
        ASSERT_TRUE(layer.element.isImageElement()) << c.name;
        EXPECT_EQ(layer.element.imageElement()->bounds.width(), *c.width) << c.name;
    }
}

struct DurationCase {
    std::optional<std::int64_t> seconds;
    std::int64_t ticks;
};

TEST(ComposedElementPasteboardTest, PastedPicturesLastTheDefaultDurationAndCoverTheCanvas)
{
    for (const DurationCase c : { DurationCase { std::nullopt, 300 }, DurationCase { 0, 216000 },
             DurationCase { -3, 216000 }, DurationCase { 7, 420 } }) {
        Stage stage;
        stage.defaultDuration = c.seconds;
        const model::CompositionDocument project = stage.storedProject({ layerOf(textElementValue(), 0) });
        stage.board.setImage(filled({ 100, 50 }, Qt::red));
        const model::CompositionDocument pasted = stage.pasteboard.pasteFromPasteboard(project, false);
        const model::ComposedElement& layer = onlyNewLayer(project, pasted);
        EXPECT_EQ(layer.renderingModel->duration(), c.ticks);
        EXPECT_EQ(layer.startTick, 30);
        // 1920 x 1080 covered by 100 x 50: the height's factor 21.6 wins.
        const auto start = layer.renderingModel->transformAndOpacity(0);
        ASSERT_TRUE(start);
        EXPECT_DOUBLE_EQ(start->first.m11(), 21.6);
        EXPECT_DOUBLE_EQ(start->first.m22(), 21.6);
        EXPECT_FALSE(layer.chromaFilter && layer.chromaFilter->enabled());
    }
}

TEST(ComposedElementPasteboardTest, APictureAboveTheBottomRowIsKeyedInTheSimpleStyleWhenKeyingIsTheDefault)
{
    Stage stage;
    stage.chromaByDefault = true;
    model::CompositionDocument project = stage.storedProject({ layerOf(textElementValue(), 0) });
    project.selectedLayerIndex = 1;
    stage.board.setImage(filled({ 100, 50 }, Qt::red));
    const model::ComposedElement layer = onlyNewLayer(project, stage.pasteboard.pasteFromPasteboard(project, true));
    EXPECT_EQ(layer.layerIndex, 1);
    ASSERT_TRUE(layer.chromaFilter);
    EXPECT_TRUE(layer.chromaFilter->enabled());
}

TEST(ComposedElementPasteboardTest, APasteboardThatCannotBeOpenedRefusesCopyAndPaste)
{
    Stage stage;
    const model::CompositionDocument project = stage.storedProject({ layerOf(textElementValue(), 0) });
    EXPECT_FALSE(stage.pasteboard.canPaste());
    stage.board.addData(QString::fromLatin1(platform::ui::Pasteboard::jpegType), QByteArray("x"));
    EXPECT_TRUE(stage.pasteboard.canPaste());
    stage.board.available = false;
    EXPECT_FALSE(stage.pasteboard.canPaste());
    EXPECT_EQ(pasteboardError([&] { stage.pasteboard.copyToPasteboard(project.composition.composedElements.front()); }),
        E::nilComposedElementPasteboard);
    EXPECT_EQ(pasteboardError([&] { std::ignore = stage.pasteboard.pasteFromPasteboard(project, false); }),
        E::nilComposedElementPasteboard);
}

} // namespace
} // namespace composed_element_tools_view
