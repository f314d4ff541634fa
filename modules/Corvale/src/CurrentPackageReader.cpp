#include "DrawingEntry.hpp"
#include "ImportedFiles.hpp"
#include "OpenedPackage.hpp"
#include "PackageArchives.hpp"
#include "PackageNames.hpp"

#include <Corvale/CorvaleErrors.hpp>

#include <DictionaryRepresentable/DocumentDictionary.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>

#include <platform/async/Queue.hpp>
#include <platform/files/CheckedPath.hpp>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace corvale {

namespace {

using platform::files::ZipEntry;
using ElementKind = model::ComposableElementWrapper::Kind;

const QString compositionKey = QStringLiteral("composition");
const QString drawingSequenceKey = QStringLiteral("drawingSequence");
// A gallery thumbnail is a few hundred points wide; anything far beyond is no thumbnail.
constexpr int maximumThumbnailSide = 4096;

// The folder holding the file or folder at `url`.
QString parentFolder(const QUrl& url)
{
    return QFileInfo(QDir::cleanPath(url.toLocalFile())).absolutePath();
}

class CurrentPackageReader {
public:
    CurrentPackageReader(const PackageServices& services, const OpenedPackage& package)
        : services_(services)
        , package_(package)
    {
    }

    platform::async::Promise<model::GalleryDocument> read();

private:
    [[nodiscard]] QUuid packageId(const QUuid& fresh, CorvaleImportError missing) const;
    [[nodiscard]] const ZipEntry* entry(const QString& name) const;
    void readLayers(const model::Composition& composition, bool topLevel);
    void readMedia(const model::ComposedElement& layer);
    void readMask(const model::ComposedElement& layer, bool topLevel);
    void nameDrawingEntries(const model::Composition& composition);
    [[nodiscard]] persistent_store::DrawingStoreDataProvider drawingDataProvider() const;
    [[nodiscard]] std::optional<QByteArray> packageThumbnail() const;

    const PackageServices& services_;
    const OpenedPackage& package_;
    model::IdMap idMap_;
    persistent_store::RecordCreationInputs inputs_;
    std::map<QString, QString> drawingEntryNames_;
    ImportedFiles written_;
};

QUuid CurrentPackageReader::packageId(const QUuid& fresh, CorvaleImportError missing) const
{
    const auto found = idMap_.find(fresh);
    if (found == idMap_.end()) {
        throw CorvaleImportException(missing);
    }
    return found->second;
}

const ZipEntry* CurrentPackageReader::entry(const QString& name) const
{
    const auto found = package_.entries.find(name);
    return found == package_.entries.end() ? nullptr : &found->second;
}

void CurrentPackageReader::readMedia(const model::ComposedElement& layer)
{
    const model::ComposableElementWrapper& element = layer.element;
    const QUuid old = packageId(element.id(), CorvaleImportError::elementUUIDNotFound);
    const auto found = package_.assetMap.find(names::uuidText(old));
    if (found == package_.assetMap.end()) {
        if (element.isCameraElement()) {
            return;
        }
        throw CorvaleImportException(CorvaleImportError::nilAssetFilename, names::uuidText(old));
    }
    const QString& entryName = found->second;
    // The name becomes a file name in the element's folder: a path in it would lead elsewhere.
    static_cast<void>(platform::files::checkedJoin(QStringLiteral("/"), entryName));
    inputs_.dataLocators.insert_or_assign(element.id(), model::DataLocator::assetDirectoryFilename(entryName));
    const ZipEntry* media = entry(entryName);
    if (media == nullptr) {
        throw CorvaleImportException(CorvaleImportError::missingAssetEntry, entryName);
    }
    const QString folderName = names::uuidText(element.id());
    if (const auto folder = services_.directories.assetsDirectoryURL(folderName)) {
        written_.addFolderIfMissing(parentFolder(*folder));
    }
    services_.directories.notePendingMedia(common::PendingMediaKind::assetFolder, folderName);
    const std::optional<QUrl> destination = services_.directories.assetsDirectoryURL(folderName, entryName, true);
    if (!destination) {
        throw CorvaleImportException(CorvaleImportError::nilAssetURL, entryName);
    }
    written_.add(services_.directories.assetsDirectoryURL(folderName)->toLocalFile());
    package_.archive->extract(*media, destination->toLocalFile());
}

// Masks come from the package under the layer's old identifier; one missing inside a nested composition leaves
// that layer unmasked, as writers that carried only the top level's masks made them.
void CurrentPackageReader::readMask(const model::ComposedElement& layer, bool topLevel)
{
    const QString entryName = names::maskEntryName(packageId(layer.id, CorvaleImportError::composedElementUUIDNotFound));
    const ZipEntry* mask = entry(entryName);
    if (mask == nullptr) {
        if (topLevel) {
            throw CorvaleImportException(CorvaleImportError::missingMaskEntry, entryName);
        }
        return;
    }
    if (const auto file = services_.directories.maskImageURL(names::uuidText(layer.id), false)) {
        written_.addFolderIfMissing(parentFolder(*file));
    }
    services_.directories.notePendingMedia(common::PendingMediaKind::maskFile, names::uuidText(layer.id));
    const std::optional<QUrl> destination = services_.directories.maskImageURL(names::uuidText(layer.id), true);
    if (!destination) {
        throw CorvaleImportException(CorvaleImportError::nilMaskURL, entryName);
    }
    written_.add(destination->toLocalFile());
    package_.archive->extract(*mask, destination->toLocalFile());
    inputs_.maskedComposedElementIds.insert(layer.id);
}

void CurrentPackageReader::readLayers(const model::Composition& composition, bool topLevel)
{
    for (const model::ComposedElement& layer : composition.composedElements) {
        switch (layer.element.kind()) {
        case ElementKind::cameraElement:
        case ElementKind::imageElement:
        case ElementKind::pdfElement:
        case ElementKind::videoElement:
            static_cast<void>(packageId(layer.id, CorvaleImportError::composedElementUUIDNotFound));
            readMedia(layer);
            break;
        case ElementKind::composition:
            readLayers(*layer.element.composition(), false);
            break;
        case ElementKind::drawingSequence:
        case ElementKind::textElement:
            break;
        }
        if (layer.maskLoadable) {
            readMask(layer, topLevel);
        }
    }
}

void CurrentPackageReader::nameDrawingEntries(const model::Composition& composition)
{
    for (const auto& [fresh, drawing] : worker::drawingsByID(model::ComposableElementWrapper(composition))) {
        const QString old = names::uuidText(packageId(fresh, CorvaleImportError::elementUUIDNotFound));
        const auto found = package_.assetMap.find(old);
        if (found == package_.assetMap.end()) {
            throw CorvaleImportException(CorvaleImportError::nilDrawingFilename, old);
        }
        drawingEntryNames_[names::uuidText(fresh)] = found->second;
    }
}

// Called by the store on the main queue for every drawing it inserts, while the reading thread waits.
persistent_store::DrawingStoreDataProvider CurrentPackageReader::drawingDataProvider() const
{
    return [this](const model::Drawing& drawing) {
        const auto name = drawingEntryNames_.find(names::uuidText(drawing.id));
        if (name == drawingEntryNames_.end()) {
            throw CorvaleImportException(CorvaleImportError::nilDrawingFilename, names::uuidText(drawing.id));
        }
        const ZipEntry* found = entry(name->second);
        if (found == nullptr) {
            throw CorvaleImportException(CorvaleImportError::nilDrawingEntry, name->second);
        }
        return drawing_entry::read(package_.archive->readAll(*found), drawing.version);
    };
}

// The package's own thumbnail when it is a picture of sensible size; none otherwise (one is rendered then).
std::optional<QByteArray> CurrentPackageReader::packageThumbnail() const
{
    const ZipEntry* thumbnail = entry(names::thumbnailEntry);
    if (thumbnail == nullptr) {
        return std::nullopt;
    }
    try {
        QByteArray bytes = package_.archive->readAll(*thumbnail);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > maximumThumbnailSide || size.height() > maximumThumbnailSide
            || reader.read().isNull()) {
            return std::nullopt;
        }
        return bytes;
    } catch (const platform::files::ZipException&) {
        return std::nullopt;
    }
}

platform::async::Promise<model::GalleryDocument> CurrentPackageReader::read()
{
    const std::optional<platform::archive::ObjectDictionary> form = package_archives::stringKeyedDictionary(
        package_.archive->readAll(package_.dataEntry), package_archives::documentClasses());
    if (!form) {
        throw CorvaleImportException(CorvaleImportError::unarchiveDataEntryFailed);
    }
    // Masks come from the package, not from this machine's mask files. The layers go to the store from this pool
    // thread: they get no workers, whose GPU objects belong to the GUI thread.
    const dictionary_representable::LayerReadingServices reading { .dispatch = services_.dispatch,
        .directories = services_.directories,
        .copiesLocalMasks = false,
        .makesWorkers = false };
    std::optional<model::CompositionDocument> document;
    if (form->find(compositionKey) != nullptr) {
        document = dictionary_representable::compositionDocumentFromDictionary(*form, idMap_, reading);
    } else if (form->find(drawingSequenceKey) != nullptr) {
        static_cast<void>(dictionary_representable::drawingSequenceDocumentFromDictionary(*form, idMap_));
        throw CorvaleImportException(CorvaleImportError::unknownElementDocument);
    } else {
        throw CorvaleImportException(CorvaleImportError::nilElementDocument);
    }

    model::GalleryDocument gallery(QUuid::createUuid(), false, QDateTime::currentDateTime(), document->tags,
        std::nullopt, document->title);
    readLayers(document->composition, true);
    nameDrawingEntries(document->composition);
    gallery.thumbnailData = packageThumbnail();
    inputs_.storeDataProvider = drawingDataProvider();

    persistent_store::PersistentStore& store = services_.store;
    platform::async::sync(platform::async::mainQueue(),
        [&] { store.insertGalleryDocument(gallery, *document, inputs_, store.mainStoreIdentifier()); });
    written_.keep();
    if (gallery.thumbnailData || !services_.compositionThumbnail) {
        return platform::async::Promise<model::GalleryDocument>::resolved(gallery);
    }

    // A rendered thumbnail comes after the insert; when rendering fails the project keeps none.
    auto [promise, resolver] = platform::async::Promise<model::GalleryDocument>::pending();
    platform::async::mainQueue().async([services = services_, gallery, document = *document, resolver = resolver] {
        platform::async::Promise<QByteArray> rendering = platform::async::Promise<QByteArray>::rejected(nullptr);
        try {
            rendering = services.compositionThumbnail(document);
        } catch (...) {
            rendering = platform::async::Promise<QByteArray>::rejected(std::current_exception());
        }
        rendering
            .then([services, gallery, resolver](const QByteArray& thumbnail) {
                model::GalleryDocument updated = gallery;
                updated.thumbnailData = thumbnail;
                try {
                    services.store.updateGalleryDocument(updated);
                    static_cast<void>(services.store.save(services.store.mainStoreIdentifier()));
                    resolver.fulfill(updated);
                } catch (...) {
                    resolver.reject(std::current_exception());
                }
            })
            .catchError([gallery, resolver](std::exception_ptr) {
                if (resolver.isPending()) {
                    resolver.fulfill(gallery);
                }
            });
    });
    return promise;
}

} // namespace

platform::async::Promise<model::GalleryDocument> importCurrentPackage(
    const PackageServices& services, const OpenedPackage& package)
{
    CurrentPackageReader reader(services, package);
    return reader.read();
}

} // namespace corvale
