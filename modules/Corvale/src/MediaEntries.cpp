#include "DrawingEntry.hpp"
#include "ExportRun.hpp"

#include <Corvale/CorvaleErrors.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <PersistentStore/PhotoLocators.hpp>

#include <platform/async/Queue.hpp>
#include <platform/media/MediaError.hpp>
#include <platform/media/Remux.hpp>

#include <QFileInfo>

namespace corvale {

namespace {

using Kind = model::DataLocator::Kind;
using ElementKind = model::ComposableElementWrapper::Kind;

// Which locator cases each export takes for which element kind.
bool accepts(Exporter exporter, ElementKind element, Kind locator)
{
    switch (locator) {
    case Kind::assetDirectoryFilename:
        return true;
    case Kind::localIdentifier:
        return element != ElementKind::pdfElement;
    case Kind::cloudIdentifier:
        return element != ElementKind::pdfElement
            && (exporter == Exporter::package || element == ElementKind::videoElement);
    case Kind::resourceName:
        return exporter == Exporter::jsonArchive;
    case Kind::applicationSupport:
        return false;
    }
    return false;
}

MediaValue resolve(const ExportRun& run, const model::ComposableElementWrapper& element,
    const std::map<QUuid, model::DataLocator>& locators)
{
    const Exporter exporter = run.exporter();
    const auto found = locators.find(element.id());
    if (found == locators.end()) {
        fail(exporter, ExportFailure::nilLocator, names::uuidText(element.id()).toStdString());
    }
    const model::DataLocator& locator = found->second;
    if (!accepts(exporter, element.kind(), locator.kind())) {
        fail(exporter, ExportFailure::unimplementedDataLocatorType);
    }
    const PackageServices& services = run.services();
    switch (locator.kind()) {
    case Kind::localIdentifier:
    case Kind::cloudIdentifier: {
        const std::optional<QString> localIdentifier = persistent_store::localIdentifierOf(locator);
        if (!localIdentifier) {
            throw CorvaleExportException(CorvaleExportError::localIdentifierNotFound);
        }
        std::optional<platform::photos::PhotoAsset> asset = services.photoLibrary->fetchAsset(*localIdentifier);
        if (!asset) {
            fail(exporter, ExportFailure::nilAsset, localIdentifier->toStdString());
        }
        return *asset;
    }
    case Kind::assetDirectoryFilename: {
        const std::optional<QUrl> url
            = services.directories.assetsDirectoryURL(names::uuidText(element.id()), locator.value(), false);
        if (!url) {
            fail(exporter, ExportFailure::nilURL, locator.value().toStdString());
        }
        return url->toLocalFile();
    }
    case Kind::resourceName: {
        const std::optional<QString> path = services.sampleResource ? services.sampleResource(locator.value()) : std::nullopt;
        if (!path) {
            fail(exporter, ExportFailure::nilResourceURL, locator.value().toStdString());
        }
        return *path;
    }
    case Kind::applicationSupport:
        break;
    }
    fail(exporter, ExportFailure::unimplementedDataLocatorType);
}

void collect(const ExportRun& run, const model::ComposableElementWrapper& element,
    const std::map<QUuid, model::DataLocator>& locators, MediaItems& items)
{
    switch (element.kind()) {
    case ElementKind::imageElement:
    case ElementKind::pdfElement:
    case ElementKind::videoElement:
        items.add(element.id(), resolve(run, element, locators));
        return;
    case ElementKind::composition:
        for (const model::ComposedElement& layer : element.composition()->composedElements) {
            collect(run, layer.element, locators, items);
        }
        return;
    case ElementKind::drawingSequence:
        for (const model::Drawing& drawing : element.drawingSequence()->drawings) {
            items.add(drawing.id, drawing);
        }
        return;
    case ElementKind::cameraElement:
    case ElementKind::textElement:
        return;
    }
    fail(run.exporter(), ExportFailure::unimplementedElementType);
}

QString addPhotoImage(ExportRun& run, const platform::photos::PhotoAsset& asset, const QUuid& id)
{
    const std::optional<platform::photos::ImageData> data = run.services().photoLibrary->requestImageData(asset, true);
    if (!data) {
        fail(run.exporter(), ExportFailure::nilImageData, asset.localIdentifier.toStdString());
    }
    const std::optional<QString> extension = platform::photos::preferredFilenameExtension(data->mimeType);
    const QString name = run.claimName(names::uuidText(id) + (extension ? QLatin1Char('.') + *extension : QString()));
    run.archive().addBytes(name, data->bytes);
    return name;
}

// The movie copied into MPEG-4 without re-encoding, under ".mov" as packages have always named it.
QString addPhotoVideo(ExportRun& run, const platform::photos::PhotoAsset& asset, const QUuid& id)
{
    const std::optional<QString> movie = run.services().photoLibrary->requestVideoFile(asset, true);
    if (!movie) {
        fail(run.exporter(), ExportFailure::nilExportSession, asset.localIdentifier.toStdString());
    }
    const QString wanted = names::uuidText(id) + QStringLiteral(".mov");
    const QString remuxed = run.temporaryFile(wanted);
    try {
        platform::media::remuxToMpeg4(movie->toStdString(), remuxed.toStdString());
    } catch (const platform::media::MediaException& error) {
        if (error.code() == platform::media::MediaError::unsupportedCodec) {
            fail(run.exporter(), ExportFailure::exportSessionFailed, error.what());
        }
        throw;
    }
    const QString name = run.claimName(wanted);
    run.archive().addFile(name, remuxed);
    return name;
}

QString addDrawing(ExportRun& run, const model::Drawing& drawing)
{
    persistent_store::PersistentStore& store = run.services().store;
    const auto [graphics, rendering] = platform::async::sync(platform::async::mainQueue(), [&] {
        return std::pair(store.drawingGraphicsData(*drawing.persistentStoreId),
            store.drawingRenderingData(*drawing.persistentStoreId));
    });
    if (!graphics.shapesData && run.exporter() == Exporter::package) {
        fail(run.exporter(), ExportFailure::nilShapesData, names::uuidText(drawing.id).toStdString());
    }
    const QString name = run.claimName(names::uuidText(drawing.id));
    run.archive().addBytes(name, drawing_entry::archived(graphics, rendering));
    return name;
}

QString addMediaEntry(ExportRun& run, const QUuid& id, const MediaValue& media)
{
    if (const auto* asset = std::get_if<platform::photos::PhotoAsset>(&media)) {
        switch (asset->mediaType) {
        case platform::photos::MediaType::video:
            return addPhotoVideo(run, *asset, id);
        case platform::photos::MediaType::image:
            return addPhotoImage(run, *asset, id);
        case platform::photos::MediaType::unknown:
            break;
        }
        fail(run.exporter(), ExportFailure::unimplementedMediaType);
    }
    if (const auto* path = std::get_if<QString>(&media)) {
        const QString name = run.claimName(QFileInfo(*path).fileName());
        run.archive().addFile(name, *path);
        return name;
    }
    if (const auto* drawing = std::get_if<model::Drawing>(&media)) {
        return addDrawing(run, *drawing);
    }
    fail(run.exporter(), ExportFailure::unimplementedAssetType);
}

} // namespace

MediaItems collectMediaItems(const ExportRun& run, const model::ElementDocument& document)
{
    MediaItems items;
    if (const model::CompositionDocument* project = asComposition(document)) {
        persistent_store::PersistentStore& store = run.services().store;
        const std::map<QUuid, model::DataLocator> locators = platform::async::sync(
            platform::async::mainQueue(), [&] { return store.dataLocators(project->composition); });
        for (const model::ComposedElement& layer : project->composition.composedElements) {
            if (!layer.element.isCameraElement()) {
                collect(run, layer.element, locators, items);
            }
        }
        return items;
    }
    if (const model::DrawingSequenceDocument* sequence = asDrawingSequence(document)) {
        collect(run, model::ComposableElementWrapper(sequence->drawingSequence), {}, items);
        return items;
    }
    fail(run.exporter(), ExportFailure::unimplementedElementDocumentType);
}

std::map<QUuid, QString> addMediaEntries(ExportRun& run, const MediaItems& items)
{
    std::map<QUuid, QString> assetMap;
    for (const auto& [id, media] : items.items()) {
        assetMap[id] = addMediaEntry(run, id, media);
    }
    return assetMap;
}

} // namespace corvale
