#pragma once

#include <CoreDataModel/ManagedComposableElement.hpp>

#include <platform/objectstore/Context.hpp>
#include <platform/photos/PhotoLibrary.hpp>

#include <QImage>
#include <QString>
#include <QUuid>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// Image, PDF and video records made from what a chooser handed over (the parameters of an asset description,
// by AssetParameterKey): the media file is written or copied into the element's asset folder
// (Application Support/Assets/<uuid>), or the photo-library item is named by its locator. Names taken from
// outside (a URL's last component) pass the checked join; a name that would leave the folder is refused like
// a folder that cannot be made.
namespace persistent_store {

using AssetParameters = std::map<QString, std::any>;

// Enters a new image element's picture in the image cache; failures are the cache's own business.
using ImageCacheEntry = std::function<void(const QUuid& id, const QImage& image)>;

// Saves, makes the record (bounds of the upright image centred on the origin; a PNG of the image, a copy of
// the URL's file, or the photo item's locator) and saves again; any failure after the first save rolls the
// context back and removes the asset folder it wrote. ManagedImageElementException: imageNotFound, uuidNotFound,
// nilAssetURL, nilImageData; ManagedModelException(downcastFailed); MediaFileException; save errors.
std::shared_ptr<core_data_model::ManagedImageElement> createImageElement(const AssetParameters& parameters,
    platform::objectstore::Context& context, platform::photos::PhotoLibrary& photoLibrary,
    const ImageCacheEntry& cacheImage);
// Saves, makes the record (first page's media box centred, page count, no page ticks), copies the file and saves
// again. Failures after the first save roll back and remove the asset folder. ManagedModelException:
// insufficientDictionary, downcastFailed, uuidNotFound, assetURLError; MediaFileException.
std::shared_ptr<core_data_model::ManagedPDFElement> createPDFElement(
    const AssetParameters& parameters, platform::objectstore::Context& context);
// Probes the movie, saves, makes the record (natural size centred, duration in ticks, preferred transform) and
// copies the file or names the photo item, then saves. Failures after the insert roll back and remove the asset
// folder.
// ManagedVideoElementException: phAssetOrUrlRequired, avAssetRequired, videoTrackNotFound,
// insertNewObjectFailed, nilUUID, nilAssetURL; MediaFileException.
std::shared_ptr<core_data_model::ManagedVideoElement> createVideoElement(const AssetParameters& parameters,
    platform::objectstore::Context& context, platform::photos::PhotoLibrary& photoLibrary);

// A local-identifier locator becomes a cloud-identifier record when the library knows the cloud identifier;
// otherwise nothing changes. Unsaved.
void storeCloudIdentifier(core_data_model::ManagedMediaElement& record, platform::photos::PhotoLibrary& photoLibrary);
// The current local identifier of a cloud-identifier record, written back into the record; none when the
// record or the library cannot give one (the record is then unchanged). Unsaved.
std::optional<QString> refreshLocalIdentifier(
    core_data_model::ManagedMediaElement& record, platform::photos::PhotoLibrary& photoLibrary);

} // namespace persistent_store
