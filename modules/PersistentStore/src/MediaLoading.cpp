#include <PersistentStore/PersistentStore.hpp>

#include <PersistentStore/MediaElementErrors.hpp>
#include <PersistentStore/MediaElementRecords.hpp>
#include <PersistentStore/PdfPageRendering.hpp>
#include <PersistentStore/PhotoLocators.hpp>

#include "RecordSupport.hpp"

#include <Common/Constants.hpp>
#include <Common/Directories.hpp>
#include <Common/ImageUtilities.hpp>

#include <platform/async/Queue.hpp>
#include <platform/files/CheckedPath.hpp>
#include <platform/files/FilesError.hpp>
#include <platform/pdf/PdfDocument.hpp>
#include <platform/pdf/PdfError.hpp>

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace persistent_store {

namespace async = platform::async;
using namespace core_data_model;
using Kind = model::DataLocator::Kind;

namespace {

// Photo-library requests start here, one after the other; nothing on it touches the store.
async::SerialQueue& loadQueue()
{
    static async::SerialQueue queue("com.plumo.plumo3.PersistentStore.load");
    return queue;
}

const QSizeF thumbnailBox = common::Constants::timelineThumbnailSize;

QImage fitted(const QImage& image, bool thumbnail)
{
    const QSizeF box = thumbnail ? thumbnailBox : QSizeF();
    return common::downscaled({ image, common::ImageOrientation::up }, box.width(), box.height(), !thumbnail, false)
        .pixels;
}

std::optional<QImage> readImage(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    return image.isNull() ? std::nullopt : std::optional<QImage>(std::move(image));
}

// Application Support joined with a relative path from a locator; none for a path that would leave it.
std::optional<QString> applicationSupportFile(const QString& relativePath)
{
    const std::optional<QUrl> folder = common::applicationSupportDirectoryURL();
    if (!folder) {
        return std::nullopt;
    }
    try {
        return platform::files::checkedJoin(
            folder->toLocalFile(), relativePath, platform::files::NameKind::relativePath);
    } catch (const platform::files::FilesException&) {
        return std::nullopt;
    }
}

std::optional<QString> assetFolderFile(const QUuid& id, const QString& fileName)
{
    const std::optional<QUrl> file = common::assetsDirectoryURL(detail::uuidText(id), fileName, false);
    return file ? std::optional<QString>(file->toLocalFile()) : std::nullopt;
}

template <typename Value> async::Promise<Value> rejectedWithCurrent()
{
    return async::Promise<Value>::rejected(std::current_exception());
}

// The scale factor that makes an image of `size` cover the box, never enlarging it.
QSize coveringSize(const QSizeF& size, const QSizeF& box)
{
    const double factor = std::min(1.0, std::max(box.width() / size.width(), box.height() / size.height()));
    return { static_cast<int>(std::lround(size.width() * factor)), static_cast<int>(std::lround(size.height() * factor)) };
}

} // namespace

platform::photos::PhotoLibrary& PersistentStore::photoLibrary() const
{
    return *configuration_.photoLibrary;
}

double PersistentStore::screenScale() const
{
    return configuration_.screenScale ? configuration_.screenScale() : 1.0;
}

async::Promise<QImage> PersistentStore::requestPhotoImage(
    const QString& localIdentifier, int callSiteCode, bool thumbnail) const
{
    const double scale = screenScale();
    std::shared_ptr<platform::photos::PhotoLibrary> library = configuration_.photoLibrary;
    return async::Promise<QImage>([=](auto resolve, auto reject) {
        loadQueue().async([=] {
            try {
                const std::optional<platform::photos::PhotoAsset> asset = library->fetchAsset(localIdentifier);
                if (!asset) {
                    throw ImageElementPersistentStoreException(
                        ImageElementPersistentStoreError::fetchAssetsFailed, std::to_string(callSiteCode));
                }
                std::optional<QSize> target;
                if (thumbnail && !asset->pixelSize.isEmpty()) {
                    const double width = asset->pixelSize.width();
                    const double height = asset->pixelSize.height();
                    const double factor = std::max(
                        scale * thumbnailBox.width() / width, scale * thumbnailBox.height() / height);
                    target = QSize(static_cast<int>(std::lround(factor * width)),
                        static_cast<int>(std::lround(factor * height)));
                }
                const std::optional<QImage> image = library->requestImage(*asset, { target, !thumbnail });
                if (!image) {
                    throw ImageElementPersistentStoreException(ImageElementPersistentStoreError::requestImageFailed);
                }
                resolve(fitted(*image, thumbnail));
            } catch (...) {
                reject(std::current_exception());
            }
        });
    });
}

async::Promise<VideoAsset> PersistentStore::requestPhotoVideo(const QString& localIdentifier, int callSiteCode) const
{
    std::shared_ptr<platform::photos::PhotoLibrary> library = configuration_.photoLibrary;
    return async::Promise<VideoAsset>([=](auto resolve, auto reject) {
        loadQueue().async([=] {
            const std::optional<platform::photos::PhotoAsset> asset = library->fetchAsset(localIdentifier);
            if (!asset) {
                reject(std::make_exception_ptr(VideoElementPersistentStoreException(
                    VideoElementPersistentStoreError::fetchAssetsFailed, std::to_string(callSiteCode))));
                return;
            }
            if (const std::optional<QString> file = library->requestVideoFile(*asset, false)) {
                resolve(VideoAsset { file->toStdString() });
                return;
            }
            // Not on this machine: a second attempt that may use the network.
            loadQueue().async([=] {
                if (const std::optional<QString> file = library->requestVideoFile(*asset, true)) {
                    resolve(VideoAsset { file->toStdString() });
                } else {
                    reject(std::make_exception_ptr(
                        VideoElementPersistentStoreException(VideoElementPersistentStoreError::requestVideoFailed)));
                }
            });
        });
    });
}

namespace {

// The photo-library branches that images and videos share: the call-site codes and the retry through the cloud
// identifier. `request` starts one request; the errors are those of the element's own enumeration.
template <typename Value, typename Error, typename Request>
async::Promise<Value> photoRequest(const std::shared_ptr<ManagedMediaElement>& record, const model::DataLocator& locator,
    const std::shared_ptr<platform::photos::PhotoLibrary>& sharedLibrary, Request request)
{
    platform::photos::PhotoLibrary& library = *sharedLibrary;
    using Exception = platform::errors::CodedException<Error>;
    if (locator.kind() == Kind::localIdentifier) {
        if (library.supportsCloudIdentifiers()) {
            storeCloudIdentifier(*record, library);
        }
        return request(locator.value(), 11);
    }
    const std::optional<QString> local = localIdentifierOf(locator);
    if (!library.supportsCloudIdentifiers()) {
        if (!local) {
            return async::Promise<Value>::rejected(Exception(Error::localIdentifierNotFound));
        }
        return request(*local, 24);
    }
    if (!local) {
        if (const std::optional<QString> refreshed = refreshLocalIdentifier(*record, library)) {
            return request(*refreshed, 23);
        }
        return async::Promise<Value>::rejected(Exception(Error::cloudIdentifierLocalIdentifierNotFound));
    }
    const std::weak_ptr<ManagedMediaElement> weak = record;
    return request(*local, 21).recover([weak, sharedLibrary, request](const std::exception_ptr& failure) {
        const auto alive = weak.lock();
        if (alive != nullptr && alive->context() != nullptr) {
            if (const std::optional<QString> refreshed = refreshLocalIdentifier(*alive, *sharedLibrary)) {
                return request(*refreshed, 22);
            }
        }
        return async::Promise<Value>::rejected(failure);
    });
}

bool namesPhotoLibraryItem(const model::DataLocator& locator)
{
    return locator.kind() == Kind::localIdentifier || locator.kind() == Kind::cloudIdentifier;
}

// The file that a locator of a bundled resource, of the element's asset folder or of Application Support names.
// Throws the element's own error when there is none.
template <typename Error>
QString locatedFile(const model::DataLocator& locator, const QUuid& elementId, const ResourceLocator& sampleResource)
{
    using Exception = platform::errors::CodedException<Error>;
    std::optional<QString> path;
    switch (locator.kind()) {
    case Kind::resourceName:
        path = sampleResource ? sampleResource(locator.value()) : std::nullopt;
        if (!path) {
            throw Exception(Error::nilResourceURL);
        }
        break;
    case Kind::assetDirectoryFilename:
        path = assetFolderFile(elementId, locator.value());
        break;
    case Kind::applicationSupport:
        path = applicationSupportFile(locator.value());
        break;
    case Kind::localIdentifier:
    case Kind::cloudIdentifier:
        // Items of the photo library have no file of their own.
        break;
    }
    if (!path) {
        throw Exception(Error::nilAssetURL);
    }
    return *path;
}

} // namespace

async::Promise<QImage> PersistentStore::loadImage(const model::ImageElement& element, bool thumbnail)
{
    using Error = ImageElementPersistentStoreError;
    std::shared_ptr<ManagedImageElement> stored;
    try {
        stored = record<ManagedImageElement>(*element.persistentStoreId());
    } catch (...) {
        return rejectedWithCurrent<QImage>();
    }
    const std::optional<model::DataLocator> locator = stored->dataLocator();
    if (!locator) {
        return async::Promise<QImage>::rejected(ImageElementPersistentStoreException(Error::unimplementedLocatorType));
    }
    if (namesPhotoLibraryItem(*locator)) {
        return photoRequest<QImage, Error>(stored, *locator, configuration_.photoLibrary,
            [this, thumbnail](const QString& local, int code) { return requestPhotoImage(local, code, thumbnail); });
    }
    QString path;
    try {
        path = locatedFile<Error>(*locator, element.id(), configuration_.sampleResource);
    } catch (...) {
        return rejectedWithCurrent<QImage>();
    }
    const std::optional<QImage> image = readImage(path);
    if (!image) {
        return async::Promise<QImage>::rejected(ImageElementPersistentStoreException(Error::nilImage));
    }
    if (locator->kind() == Kind::assetDirectoryFilename || thumbnail) {
        return async::Promise<QImage>::resolved(fitted(*image, thumbnail));
    }
    return async::Promise<QImage>::resolved(*image);
}

QImage PersistentStore::pdfPageImage(const model::PDFElement& element, int pageIndex, bool thumbnail)
{
    using Error = PDFElementPersistentStoreError;
    const auto stored = record<ManagedPDFElement>(*element.persistentStoreId());
    if (pageIndex < 0 || pageIndex >= stored->integer("pageCount").value_or(0)) {
        throw PDFElementPersistentStoreException(Error::pageIndexOutOfRange);
    }
    const std::optional<model::DataLocator> locator = stored->dataLocator();
    if (!locator || locator->kind() != Kind::assetDirectoryFilename) {
        throw PDFElementPersistentStoreException(Error::unimplementedLocatorType);
    }
    const std::optional<QString> path = assetFolderFile(element.id(), locator->value());
    if (!path) {
        throw PDFElementPersistentStoreException(Error::nilAssetURL);
    }
    std::optional<platform::pdf::PdfDocument> document;
    try {
        document.emplace(*path);
    } catch (const platform::pdf::PdfException&) {
        throw PDFElementPersistentStoreException(Error::unableToLoadPDF);
    }
    const std::optional<QSizeF> pageSize = document->pageSize(pageIndex);
    if (!pageSize || pageSize->isEmpty()) {
        throw PDFElementPersistentStoreException(Error::unableToLoadPage);
    }
    const QSize points = thumbnail ? coveringSize(*pageSize, thumbnailBox) : pageSize->toSize();
    const int largestSide = configuration_.largestTextureSide ? configuration_.largestTextureSide() : 0;
    const PdfPageRendering rendering = pdfPageRendering(points, screenScale(), largestSide);
    QImage page;
    try {
        page = document->render(pageIndex, rendering.pixels);
    } catch (const platform::pdf::PdfException&) {
        throw PDFElementPersistentStoreException(Error::unableToLoadPage);
    }
    page.setDevicePixelRatio(rendering.scale);
    return page;
}

async::Promise<VideoAsset> PersistentStore::loadVideoAsset(const model::VideoElement& element)
{
    using Error = VideoElementPersistentStoreError;
    std::shared_ptr<ManagedVideoElement> stored;
    try {
        stored = record<ManagedVideoElement>(*element.persistentStoreId());
    } catch (...) {
        return rejectedWithCurrent<VideoAsset>();
    }
    const std::optional<model::DataLocator> locator = stored->dataLocator();
    if (!locator) {
        return async::Promise<VideoAsset>::rejected(VideoElementPersistentStoreException(Error::unimplementedLocatorType));
    }
    if (namesPhotoLibraryItem(*locator)) {
        return photoRequest<VideoAsset, Error>(stored, *locator, configuration_.photoLibrary,
            [this](const QString& local, int code) { return requestPhotoVideo(local, code); });
    }
    try {
        return async::Promise<VideoAsset>::resolved(
            VideoAsset { locatedFile<Error>(*locator, element.id(), configuration_.sampleResource).toStdString() });
    } catch (...) {
        return rejectedWithCurrent<VideoAsset>();
    }
}

model::ImageElement PersistentStore::insertImageElement(
    const asset_info::AssetInfo& assetInfo, const QString& storeIdentifier)
{
    const auto stored = createImageElement(
        assetInfo.parameterDictionary(), context(storeIdentifier), photoLibrary(), configuration_.cacheImage);
    return readImageElement(*stored, nullptr);
}

model::PDFElement PersistentStore::insertPDFElement(const asset_info::AssetInfo& assetInfo, const QString& storeIdentifier)
{
    platform::objectstore::Context& storeContext = context(storeIdentifier);
    const auto stored = createPDFElement(assetInfo.parameterDictionary(), storeContext);
    const std::optional<QUuid> id = detail::uuidFromText(stored->string("uuid"));
    if (!id) {
        detail::fail(ManagedModelError::uuidError);
    }
    storeContext.save();
    model::PDFElement element(*id, stored->bounds(), stored->integer("pageCount").value_or(0), pageTicks(*stored));
    element.persistentStoreId()->setObjectIdentifier(stored->objectId());
    return element;
}

model::VideoElement PersistentStore::insertVideoElement(
    const asset_info::AssetInfo& assetInfo, const QString& storeIdentifier)
{
    platform::objectstore::Context& storeContext = context(storeIdentifier);
    const auto stored = createVideoElement(assetInfo.parameterDictionary(), storeContext, photoLibrary());
    const std::optional<QUuid> id = detail::uuidFromText(stored->string("uuid"));
    if (!id) {
        throw VideoElementPersistentStoreException(VideoElementPersistentStoreError::uuidError);
    }
    storeContext.save();
    model::VideoElement element(*id, stored->bounds(), stored->real("duration").value_or(0), stored->transform());
    element.persistentStoreId()->setObjectIdentifier(stored->objectId());
    return element;
}

} // namespace persistent_store
