#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace persistent_store {

// Why an image element record could not be read, written or created.
enum class ManagedImageElementError {
    imageNotFound,
    locatorNotFound,
    locatorTypeInvalid,
    nilAssetURL,
    nilImageData,
    uuidDoesNotMatch,
    uuidNotFound,
};
[[nodiscard]] std::string describe(ManagedImageElementError error);
using ManagedImageElementException = platform::errors::CodedException<ManagedImageElementError>;

// Why a video element record could not be created.
enum class ManagedVideoElementError {
    avAssetRequired,
    insertNewObjectFailed,
    nilAssetURL,
    nilUUID,
    phAssetOrUrlRequired,
    videoTrackNotFound,
};
[[nodiscard]] std::string describe(ManagedVideoElementError error);
using ManagedVideoElementException = platform::errors::CodedException<ManagedVideoElementError>;

// Why a media file could not be put into an element's asset folder.
enum class MediaFileError {
    writeFailed,
    copyFailed,
};
[[nodiscard]] std::string describe(MediaFileError error);
using MediaFileException = platform::errors::CodedException<MediaFileError>;

// Why the media of a stored image element could not be loaded. `fetchAssetsFailed` carries the call-site code
// of the photo-library request as its detail.
enum class ImageElementPersistentStoreError {
    fetchAssetsFailed,
    cloudIdentifierLocalIdentifierNotFound,
    localIdentifierNotFound,
    nilAssetURL,
    nilImage,
    nilResourceURL,
    requestImageFailed,
    unimplementedLocatorType,
};
[[nodiscard]] std::string describe(ImageElementPersistentStoreError error);
using ImageElementPersistentStoreException = platform::errors::CodedException<ImageElementPersistentStoreError>;

// Why a page of a stored PDF element could not be rendered.
enum class PDFElementPersistentStoreError {
    invalidLocatorType,
    nilAssetURL,
    nilLocator,
    managedPDFElementNotFound,
    pageIndexOutOfRange,
    unableToLoadPage,
    unableToLoadPDF,
    unimplementedLocatorType,
};
[[nodiscard]] std::string describe(PDFElementPersistentStoreError error);
using PDFElementPersistentStoreException = platform::errors::CodedException<PDFElementPersistentStoreError>;

// Why the movie of a stored video element could not be loaded; `fetchAssetsFailed` as for images.
enum class VideoElementPersistentStoreError {
    fetchAssetsFailed,
    cloudIdentifierLocalIdentifierNotFound,
    localIdentifierNotFound,
    nilAssetURL,
    nilResourceURL,
    requestVideoFailed,
    unimplementedLocatorType,
    uuidError,
};
[[nodiscard]] std::string describe(VideoElementPersistentStoreError error);
using VideoElementPersistentStoreException = platform::errors::CodedException<VideoElementPersistentStoreError>;

} // namespace persistent_store
