#include <PersistentStore/MediaElementCreation.hpp>

#include <PersistentStore/MediaAssets.hpp>
#include <PersistentStore/MediaElementErrors.hpp>
#include <PersistentStore/MediaElementRecords.hpp>
#include <PersistentStore/PhotoLocators.hpp>

#include "RecordSupport.hpp"

#include <AssetInfo/AssetParameter.hpp>

#include <Common/Constants.hpp>
#include <Common/Directories.hpp>
#include <Common/ImageUtilities.hpp>

#include <Model/DataLocatorCloudIdentifier.hpp>

#include <platform/media/AssetProbe.hpp>

#include <QBuffer>
#include <QFile>
#include <QPdfDocument>
#include <QSaveFile>

#include <tuple>

namespace persistent_store {

namespace objectstore = platform::objectstore;
using namespace core_data_model;
using asset_info::AssetParameterKey::avAsset;
using asset_info::AssetParameterKey::image;
using asset_info::AssetParameterKey::pdfDocument;
using asset_info::AssetParameterKey::phAsset;
using asset_info::AssetParameterKey::url;

namespace {

template <typename T> const T* parameter(const AssetParameters& parameters, const QString& key)
{
    const auto found = parameters.find(key);
    return found != parameters.end() ? std::any_cast<T>(&found->second) : nullptr;
}

template <typename Object> std::shared_ptr<const Object> assetObject(const AssetParameters& parameters, const QString& key)
{
    const auto* object = parameter<asset_info::AssetObjectPointer>(parameters, key);
    return object != nullptr ? std::dynamic_pointer_cast<const Object>(*object) : nullptr;
}

std::optional<QUrl> fileURL(const AssetParameters& parameters)
{
    const auto* found = parameter<QUrl>(parameters, url());
    return found != nullptr && found->isLocalFile() ? std::optional<QUrl>(*found) : std::nullopt;
}

QRectF centred(const QSizeF& size)
{
    return { -size.width() / 2, -size.height() / 2, size.width(), size.height() };
}

// The asset folder of a record being made: what was written into it goes when the record is rolled back, so that
// a failed add leaves no folder that nothing names.
class NewAssetFolder {
public:
    // The file in the element's asset folder (made when missing); none when the name would leave the folder.
    std::optional<QString> file(const QUuid& id, const QString& fileName)
    {
        id_ = id;
        common::notePendingMedia(common::PendingMediaKind::assetFolder, detail::uuidText(id));
        const std::optional<QUrl> file = common::assetsDirectoryURL(detail::uuidText(id), fileName, true);
        return file ? std::optional<QString>(file->toLocalFile()) : std::nullopt;
    }

    void remove() const noexcept
    {
        try {
            if (const std::optional<QUrl> folder
                = id_ ? common::assetsDirectoryURL(detail::uuidText(*id_)) : std::nullopt) {
                // A failure is logged there: the record is rolled back all the same.
                std::ignore = common::deleteFileIfExists(*folder);
            }
        } catch (...) {
            // Without Application Support no folder was made.
        }
    }

private:
    std::optional<QUuid> id_;
};

void copyInto(const QString& source, const QString& target)
{
    QFile::remove(target);
    if (!QFile::copy(source, target)) {
        throw MediaFileException(MediaFileError::copyFailed, source.toStdString());
    }
}

template <typename Step> auto rollingBack(objectstore::Context& context, const NewAssetFolder& folder, Step&& step)
{
    try {
        return step();
    } catch (...) {
        context.rollback();
        folder.remove();
        throw;
    }
}

} // namespace

std::shared_ptr<ManagedImageElement> createImageElement(const AssetParameters& parameters,
    objectstore::Context& context, platform::photos::PhotoLibrary& photoLibrary, const ImageCacheEntry& cacheImage)
{
    context.save();
    NewAssetFolder folder;
    return rollingBack(context, folder, [&] {
        const auto photo = assetObject<PhotoAssetObject>(parameters, phAsset());
        const std::optional<QUrl> source = fileURL(parameters);
        const auto* picture = parameter<asset_info::ImagePointer>(parameters, image());
        if (picture == nullptr || *picture == nullptr || (*picture)->isNull()) {
            throw ManagedImageElementException(ManagedImageElementError::imageNotFound);
        }
        auto record = detail::insertRecord<ManagedImageElement>(context, ManagedModelError::downcastFailed);
        const std::optional<QUuid> id = record->id();
        if (!id) {
            throw ManagedImageElementException(ManagedImageElementError::uuidNotFound);
        }
        const QImage normalised = common::downscaled({ **picture, common::ImageOrientation::up }, 0, 0, true, false).pixels;
        record->setBounds(centred(normalised.size()));
        if (photo != nullptr) {
            record->setDataLocator(photoLibraryLocator(photo->asset().localIdentifier, photoLibrary));
        } else if (!source) {
            const QString fileName = detail::uuidText(QUuid::createUuid()) + QStringLiteral(".png");
            const std::optional<QString> target = folder.file(*id, fileName);
            if (!target) {
                throw ManagedImageElementException(ManagedImageElementError::nilAssetURL);
            }
            QByteArray png;
            QBuffer buffer(&png);
            if (!buffer.open(QIODevice::WriteOnly) || !normalised.save(&buffer, "PNG")) {
                throw ManagedImageElementException(ManagedImageElementError::nilImageData);
            }
            QSaveFile file(*target);
            if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
                throw MediaFileException(MediaFileError::writeFailed, target->toStdString());
            }
            record->setDataLocator(model::DataLocator::assetDirectoryFilename(fileName));
        } else {
            const QString fileName = source->fileName();
            const std::optional<QString> target = folder.file(*id, fileName);
            if (!target) {
                throw ManagedImageElementException(ManagedImageElementError::nilAssetURL);
            }
            copyInto(source->toLocalFile(), *target);
            record->setDataLocator(model::DataLocator::assetDirectoryFilename(fileName));
        }
        if (cacheImage) {
            cacheImage(*id, normalised);
        }
        context.save();
        return record;
    });
}

std::shared_ptr<ManagedPDFElement> createPDFElement(const AssetParameters& parameters, objectstore::Context& context)
{
    context.save();
    NewAssetFolder folder;
    return rollingBack(context, folder, [&] {
        const auto* document = parameter<asset_info::PdfDocumentPointer>(parameters, pdfDocument());
        const std::optional<QUrl> source = fileURL(parameters);
        if (document == nullptr || *document == nullptr || (*document)->pageCount() < 1 || !source) {
            detail::fail(ManagedModelError::insufficientDictionary);
        }
        auto record = detail::insertRecord<ManagedPDFElement>(context, ManagedModelError::downcastFailed);
        const std::optional<QUuid> id = record->id();
        if (!id) {
            detail::fail(ManagedModelError::uuidNotFound);
        }
        record->setBounds(centred((*document)->pagePointSize(0)));
        const QString fileName = source->fileName();
        record->setDataLocator(model::DataLocator::assetDirectoryFilename(fileName));
        record->setValue("pageCount", static_cast<std::int64_t>((*document)->pageCount()));
        const std::optional<QString> target = folder.file(*id, fileName);
        if (!target) {
            detail::fail(ManagedModelError::assetURLError);
        }
        copyInto(source->toLocalFile(), *target);
        context.save();
        return record;
    });
}

std::shared_ptr<ManagedVideoElement> createVideoElement(
    const AssetParameters& parameters, objectstore::Context& context, platform::photos::PhotoLibrary& photoLibrary)
{
    const auto photo = assetObject<PhotoAssetObject>(parameters, phAsset());
    const std::optional<QUrl> source = fileURL(parameters);
    if (photo == nullptr && !source) {
        throw ManagedVideoElementException(ManagedVideoElementError::phAssetOrUrlRequired);
    }
    const auto movie = assetObject<MovieAssetObject>(parameters, avAsset());
    if (movie == nullptr) {
        throw ManagedVideoElementException(ManagedVideoElementError::avAssetRequired);
    }
    platform::media::AssetProperties properties;
    try {
        properties = platform::media::probeAsset(movie->path().toStdString());
    } catch (const std::exception&) {
        throw ManagedVideoElementException(ManagedVideoElementError::videoTrackNotFound, movie->path().toStdString());
    }
    if (!properties.hasVideo) {
        throw ManagedVideoElementException(ManagedVideoElementError::videoTrackNotFound, movie->path().toStdString());
    }
    context.save();
    auto record = std::dynamic_pointer_cast<ManagedVideoElement>(context.insert(ManagedVideoElement::entityName));
    if (record == nullptr) {
        context.rollback();
        throw ManagedVideoElementException(ManagedVideoElementError::insertNewObjectFailed);
    }
    NewAssetFolder folder;
    return rollingBack(context, folder, [&] {
        const std::optional<QUuid> id = record->id();
        if (!id) {
            throw ManagedVideoElementException(ManagedVideoElementError::nilUUID);
        }
        record->setBounds(centred(QSizeF(properties.naturalSize)));
        record->setValue("duration", properties.duration * common::Constants::ticksPerSecond);
        record->setTransform(properties.preferredTransform);
        if (photo != nullptr) {
            record->setDataLocator(photoLibraryLocator(photo->asset().localIdentifier, photoLibrary));
        } else {
            const QString fileName = source->fileName();
            const std::optional<QString> target = folder.file(*id, fileName);
            if (!target) {
                throw ManagedVideoElementException(ManagedVideoElementError::nilAssetURL);
            }
            copyInto(source->toLocalFile(), *target);
            record->setDataLocator(model::DataLocator::assetDirectoryFilename(fileName));
        }
        context.save();
        return record;
    });
}

void storeCloudIdentifier(ManagedMediaElement& record, platform::photos::PhotoLibrary& photoLibrary)
{
    const std::optional<model::DataLocator> locator = record.dataLocator();
    const std::optional<QString> local = locator ? localIdentifierOf(*locator) : std::nullopt;
    if (!local) {
        return;
    }
    if (const std::optional<QString> cloud = photoLibrary.cloudIdentifier(*local)) {
        if (const auto json = model::DataLocatorCloudIdentifier { *cloud, *local }.jsonString()) {
            record.setDataLocator(model::DataLocator::cloudIdentifier(*json));
        }
    }
}

std::optional<QString> refreshLocalIdentifier(ManagedMediaElement& record, platform::photos::PhotoLibrary& photoLibrary)
{
    const std::optional<model::DataLocator> locator = record.dataLocator();
    const std::optional<QString> cloud = locator ? photoCloudIdentifierOf(*locator) : std::nullopt;
    if (!cloud) {
        return std::nullopt;
    }
    const std::optional<QString> local = photoLibrary.localIdentifier(*cloud);
    if (!local) {
        return std::nullopt;
    }
    if (const auto json = model::DataLocatorCloudIdentifier { *cloud, *local }.jsonString()) {
        record.setDataLocator(model::DataLocator::cloudIdentifier(*json));
    }
    return local;
}

} // namespace persistent_store
