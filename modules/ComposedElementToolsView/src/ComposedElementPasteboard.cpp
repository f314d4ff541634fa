#include <ComposedElementToolsView/ComposedElementPasteboard.hpp>

#include <ComposedElementToolsView/ComposedElementPasteboardError.hpp>

#include "DrawingEntry.hpp"
#include "PasteboardFiles.hpp"

#include <AppSettings/AppSettings.hpp>
#include <AssetInfo/AssetInfo.hpp>
#include <Common/Constants.hpp>
#include <Common/Directories.hpp>
#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/LayerClipboard.hpp>
#include <PersistentStore/ClipboardLayer.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/LayerTimeEdits.hpp>
#include <Worker/LayerValueEdits.hpp>

#include <platform/files/CheckedPath.hpp>
#include <platform/files/StandardFolders.hpp>
#include <platform/ui/Pasteboard.hpp>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <set>

namespace composed_element_tools_view {

namespace dr = dictionary_representable;
using platform::files::checkedJoin;
using platform::files::NameKind;
using platform::ui::Pasteboard;

namespace {

const QString layerType = QString::fromLatin1(persistent_store::composedElementMimeType);
const QString maskFileName = QStringLiteral("mask.png");
const QString drawingFileName = QStringLiteral("drawing.dat");

[[noreturn]] void fail(ComposedElementPasteboardError error)
{
    throw ComposedElementPasteboardException(error);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    }
    return file.readAll();
}

// The picture types in the order a paste prefers them.
const QString imageTypes[] = { QString::fromLatin1(Pasteboard::imageType), QString::fromLatin1(Pasteboard::pngType),
    QString::fromLatin1(Pasteboard::jpegType) };
// What a paste takes, in the order it prefers it.
const QStringList pastedTypes { layerType, imageTypes[0], imageTypes[1], imageTypes[2] };

} // namespace

LayerPasteboardServices LayerPasteboardServices::standard()
{
    return LayerPasteboardServices { platform::ui::systemPasteboard(), persistent_store::PersistentStore::shared(),
        common::Directories::shared(), *worker::WorkerDispatch::shared(),
        platform::files::temporaryFolder() + QStringLiteral("/ComposedElementPasteboard"),
        [] { return app_settings::AppSettings::shared().defaultDuration(model::ComposableElementType::imageElement); },
        [] { return app_settings::AppSettings::shared().isChromaEnabledByDefault(); } };
}

ComposedElementPasteboard::ComposedElementPasteboard(LayerPasteboardServices services)
    : services_(std::move(services))
{
}

void ComposedElementPasteboard::copyToPasteboard(const model::ComposedElement& composedElement)
{
    clearPasteboard();
    Pasteboard& pasteboard = services_.pasteboard;
    if (!pasteboard.isAvailable()) {
        fail(ComposedElementPasteboardError::nilComposedElementPasteboard);
    }
    const model::ComposableElementWrapper& element = composedElement.element;
    const std::optional<model::DataLocator> locator = services_.store.dataLocator(element);
    std::map<QUuid, model::DataLocator> nested;
    if (const model::Composition* composition = element.composition()) {
        nested = services_.store.dataLocators(*composition);
    }
    pasteboard.setData(layerType, dr::layerClipboardData(composedElement, locator, nested));

    if (locator && locator->kind() == model::DataLocator::Kind::assetDirectoryFilename) {
        linkAsset(element.id(), *locator);
    }
    for (const auto& [id, nestedLocator] : nested) {
        if (nestedLocator.kind() == model::DataLocator::Kind::assetDirectoryFilename) {
            linkAsset(id, nestedLocator);
        }
    }
    for (const auto& [layerId, url] : maskedLayers(composedElement)) {
        const QString folder = checkedJoin(services_.folder, uuidText(layerId));
        makeFolder(folder);
        copyReplacing(url.toLocalFile(), checkedJoin(folder, maskFileName));
    }
    std::vector<model::Drawing> drawings;
    worker::appendDrawings(element, drawings);
    for (const model::Drawing& drawing : drawings) {
        writeDrawingEntry(drawing);
    }
}

void ComposedElementPasteboard::linkAsset(const QUuid& elementId, const model::DataLocator& locator)
{
    const auto asset = services_.directories.assetsDirectoryURL(uuidText(elementId), locator.value(), false);
    if (!asset) {
        fail(ComposedElementPasteboardError::nilAssetURL);
    }
    const QString folder = checkedJoin(services_.folder, uuidText(elementId));
    makeFolder(folder);
    hardLink(asset->toLocalFile(), checkedJoin(folder, QFileInfo(asset->toLocalFile()).fileName()));
}

void ComposedElementPasteboard::writeDrawingEntry(const model::Drawing& drawing)
{
    if (!drawing.persistentStoreId) {
        fail(ComposedElementPasteboardError::nilManagedDrawing);
    }
    const auto graphics = services_.store.drawingGraphicsData(*drawing.persistentStoreId);
    const auto rendering = services_.store.drawingRenderingData(*drawing.persistentStoreId);
    const QString folder = checkedJoin(services_.folder, uuidText(drawing.id));
    makeFolder(folder);
    const QString path = checkedJoin(folder, drawingFileName);
    QFile file(path);
    const QByteArray bytes = drawingEntryData(graphics, rendering);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    }
}

void ComposedElementPasteboard::clearPasteboard() noexcept
{
    try {
        QDir folder(services_.folder);
        if (folder.exists()) {
            const QFileInfoList entries
                = folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QFileInfo& entry : entries) {
                const bool removed = entry.isDir() && !entry.isSymLink()
                    ? QDir(entry.absoluteFilePath()).removeRecursively()
                    : QFile::remove(entry.absoluteFilePath());
                if (!removed) {
                    std::fprintf(stderr, "%s\n", qPrintable(entry.absoluteFilePath()));
                    break;
                }
            }
        }
        Pasteboard& pasteboard = services_.pasteboard;
        if (pasteboard.isAvailable() && pasteboard.contains(layerType)) {
            pasteboard.clear();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
}

bool ComposedElementPasteboard::canPaste() const
{
    const Pasteboard& pasteboard = services_.pasteboard;
    if (!pasteboard.isAvailable()) {
        return false;
    }
    const QStringList types = pasteboard.types();
    return std::any_of(
        pastedTypes.begin(), pastedTypes.end(), [&types](const QString& type) { return types.contains(type); });
}

model::CompositionDocument ComposedElementPasteboard::pasteFromPasteboard(
    const model::CompositionDocument& document, bool isSimpleUIStyle)
{
    if (!services_.pasteboard.isAvailable()) {
        fail(ComposedElementPasteboardError::nilComposedElementPasteboard);
    }
    return paste(services_.pasteboard, document, isSimpleUIStyle);
}

std::unique_ptr<platform::ui::PasteboardRead> ComposedElementPasteboard::readPasteboard(
    const std::function<void(platform::ui::MemoryPasteboard contents)>& done) const
{
    return services_.pasteboard.read(pastedTypes, done);
}

model::CompositionDocument ComposedElementPasteboard::paste(
    const Pasteboard& pasteboard, const model::CompositionDocument& document, bool isSimpleUIStyle)
{
    if (const auto data = pasteboard.data(layerType)) {
        return pasteComposedElement(*data, document, isSimpleUIStyle);
    }
    for (const QString& type : imageTypes) {
        if (!pasteboard.contains(type)) {
            continue;
        }
        const QImage image
            = type == imageTypes[0] ? pasteboard.image() : QImage::fromData(pasteboard.data(type).value_or(QByteArray()));
        if (image.isNull()) {
            break;
        }
        return pasteImage(image, document, isSimpleUIStyle);
    }
    fail(ComposedElementPasteboardError::nilComposedElementData);
}

model::CompositionDocument ComposedElementPasteboard::pasteComposedElement(
    const QByteArray& data, const model::CompositionDocument& document, bool isSimpleUIStyle)
{
    persistent_store::PersistentStore& store = services_.store;
    if (!document.persistentStoreId()) {
        fail(ComposedElementPasteboardError::nilComposedElement);
    }
    const QString storeIdentifier = persistent_store::PersistentStore::storeIdentifier(*document.persistentStoreId());
    dr::IdMap idMap;
    // Masks come from the pasteboard folder below, not from wherever the copied layer's files were.
    const dr::LayerReadingServices reading { services_.dispatch, services_.directories, false };
    const dr::PastedLayer pasted = [&] {
        try {
            return dr::pastedLayer(data, idMap, reading);
        } catch (const dr::LayerPasteException& error) {
            if (error.code() == dr::LayerPasteError::unsafeLocator) {
                throw;
            }
            fail(ComposedElementPasteboardError::composedElementUnarchiveFailed);
        }
    }();
    model::ComposedElement layer = worker::settingStartTick(pasted.layer, document.playheadTick);
    layer.layerIndex = document.selectedLayerIndex;

    const auto originalOf = [&idMap](const QUuid& fresh) {
        const auto found = idMap.find(fresh);
        if (found == idMap.end()) {
            fail(ComposedElementPasteboardError::originalUUIDNotFound);
        }
        return found->second;
    };
    const auto freshOf = [&idMap](const QUuid& original) {
        const auto found = std::find_if(
            idMap.begin(), idMap.end(), [&original](const auto& entry) { return entry.second == original; });
        if (found == idMap.end()) {
            fail(ComposedElementPasteboardError::originalUUIDNotFound);
        }
        return found->first;
    };
    CreatedFiles created;
    const auto linkPasted = [&](const QUuid& original, const QUuid& fresh, const model::DataLocator& locator) {
        if (locator.kind() != model::DataLocator::Kind::assetDirectoryFilename) {
            return;
        }
        const auto folder = services_.directories.assetsDirectoryURL(uuidText(fresh));
        const bool folderExisted = folder && QFileInfo(folder->toLocalFile()).isDir();
        services_.directories.notePendingMedia(common::PendingMediaKind::assetFolder, uuidText(fresh));
        const auto destination = services_.directories.assetsDirectoryURL(uuidText(fresh), locator.value(), true);
        if (!destination) {
            fail(ComposedElementPasteboardError::nilAssetURL);
        }
        if (!folderExisted) {
            created.addFolder(QFileInfo(destination->toLocalFile()).absolutePath());
        }
        const QString source
            = checkedJoin(checkedJoin(services_.folder, uuidText(original)), locator.value(), NameKind::bareName);
        hardLink(source, destination->toLocalFile());
        created.add(destination->toLocalFile());
    };
    const QUuid elementId = layer.element.id();
    if (pasted.dataLocator) {
        linkPasted(originalOf(elementId), elementId, *pasted.dataLocator);
    }
    std::map<QUuid, model::DataLocator> nestedLocators;
    for (const auto& [original, locator] : pasted.nestedDataLocators) {
        const QUuid fresh = freshOf(original);
        linkPasted(original, fresh, locator);
        nestedLocators.emplace(fresh, locator);
    }
    std::set<QUuid> masked;
    for (const auto& [fresh, url] : maskedLayers(layer)) {
        services_.directories.notePendingMedia(common::PendingMediaKind::maskFile, uuidText(fresh));
        const auto destination = services_.directories.maskImageURL(uuidText(fresh), true);
        if (!destination) {
            fail(ComposedElementPasteboardError::nilMaskURL);
        }
        const QString source = checkedJoin(checkedJoin(services_.folder, uuidText(originalOf(fresh))), maskFileName);
        if (!QFileInfo(source).isFile()) {
            throw std::runtime_error(QStringLiteral("%1: no such file").arg(source).toStdString());
        }
        copyReplacing(source, destination->toLocalFile());
        created.add(destination->toLocalFile());
        masked.insert(fresh);
    }
    if (!masked.empty()) {
        layer = reloadingMasks(layer, services_.dispatch);
    }

    const persistent_store::DrawingStoreDataProvider drawingData = [&](const model::Drawing& drawing) {
        const QString path = checkedJoin(checkedJoin(services_.folder, uuidText(originalOf(drawing.id))), drawingFileName);
        return drawingEntryFromData(readFile(path), drawing.version);
    };
    const model::ComposableElementWrapper& element = layer.element;
    const auto requireLocator = [&pasted]() -> const model::DataLocator& {
        if (!pasted.dataLocator) {
            fail(ComposedElementPasteboardError::dataLocatorNotFound);
        }
        return *pasted.dataLocator;
    };
    if (const auto* camera = element.cameraElement()) {
        store.insertCameraElement(*camera, storeIdentifier);
    } else if (const auto* composition = element.composition()) {
        store.insertComposition(*composition, persistent_store::RecordCreationInputs { nestedLocators, masked, drawingData },
            storeIdentifier);
    } else if (const auto* sequence = element.drawingSequence()) {
        store.insertDrawingSequence(*sequence, drawingData, storeIdentifier);
    } else if (const auto* image = element.imageElement()) {
        store.insertImageElement(*image, requireLocator(), storeIdentifier);
    } else if (const auto* pdf = element.pdfElement()) {
        store.insertPDFElement(*pdf, requireLocator(), storeIdentifier);
    } else if (const auto* text = element.textElement()) {
        store.insertTextElement(*text, storeIdentifier);
    } else if (const auto* video = element.videoElement()) {
        store.insertVideoElement(*video, requireLocator(), storeIdentifier);
    }
    const model::CompositionDocument placed = isSimpleUIStyle
        ? worker::insertingComposedElement(document, std::move(layer)).document
        : worker::addingComposedElement(document, std::move(layer)).document;
    store.updateCompositionDocument(placed);
    created.commit();
    return placed;
}

model::CompositionDocument ComposedElementPasteboard::pasteImage(
    const QImage& image, const model::CompositionDocument& document, bool isSimpleUIStyle)
{
    if (!document.persistentStoreId()) {
        fail(ComposedElementPasteboardError::nilComposedElement);
    }
    const QString storeIdentifier = persistent_store::PersistentStore::storeIdentifier(*document.persistentStoreId());
    const model::ImageElement element = services_.store.insertImageElement(
        asset_info::AssetInfo { asset_info::AssetType::image,
            { asset_info::AssetParameter::image(std::make_shared<const QImage>(image)) } },
        storeIdentifier);

    const std::optional<std::int64_t> seconds
        = services_.defaultImageDuration ? services_.defaultImageDuration() : std::nullopt;
    const std::int64_t duration = !seconds ? 5 : (*seconds <= 0 ? 3600 : *seconds);
    const std::int64_t ticks = duration * common::Constants::ticksPerSecondInt;

    const QRectF canvas = document.composition.canvasFrame;
    const QRectF bounds = element.bounds;
    double scale = 1;
    if (bounds.width() > 0 && bounds.height() > 0) {
        scale = std::max(canvas.width() / bounds.width(), canvas.height() / bounds.height());
    }
    const auto node = [scale](std::int64_t tick) {
        return rendering_model::SegmentedRenderingModelNode::make(tick, QPointF(0, 0), 0, QPointF(scale, scale), 1);
    };
    auto motion = std::make_shared<const rendering_model::SegmentedRenderingModel>(
        QPointF(0, 0), false, std::vector { node(0), node(ticks) });
    const model::ComposableElementWrapper wrapped(element);
    model::ComposedElement layer(1.0F, std::nullopt, std::nullopt, wrapped, QUuid::createUuid(), false, 0, nullptr,
        nullptr, std::move(motion), document.playheadTick, std::nullopt, 0, services_.dispatch.makeWorker(wrapped));

    const worker::PlacedInDocument placed = isSimpleUIStyle ? worker::insertingComposedElement(document, std::move(layer))
                                                            : worker::addingComposedElement(document, std::move(layer));
    if (isSimpleUIStyle && placed.layer.layerIndex > 0 && services_.isChromaEnabledByDefault
        && services_.isChromaEnabledByDefault()) {
        if (auto keyed = worker::replacingSelectedComposedElement(
                placed.document, worker::settingChromaEnabled(placed.layer, true))) {
            return *keyed;
        }
    }
    return placed.document;
}

} // namespace composed_element_tools_view
