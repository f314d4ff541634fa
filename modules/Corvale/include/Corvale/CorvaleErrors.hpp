#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace corvale {

// The package export's failures; a case's code is its position.
enum class CorvaleExportError {
    createArchiveFailed,
    drawingArchiverFailed,
    exportSessionFailed,
    localIdentifierNotFound,
    nilAsset,
    nilExportSession,
    nilImageData,
    nilIndexData,
    nilLocator,
    nilManagedDrawing,
    nilShapesData,
    nilURL,
    nilVertexData,
    unimplementedAssetType,
    unimplementedDataLocatorType,
    unimplementedElementType,
    unimplementedElementDocumentType,
    unimplementedMediaType,
};

// The JSON archive export's failures; a photo locator without a local identifier raises
// CorvaleExportError::localIdentifierNotFound, which has no case here.
enum class CloudKitExportError {
    createArchiveFailed,
    drawingArchiverFailed,
    exportSessionFailed,
    nilAsset,
    nilExportSession,
    nilImageData,
    nilIndexData,
    nilLocator,
    nilManagedDrawing,
    nilResourceURL,
    nilURL,
    nilVertexData,
    unimplementedAssetType,
    unimplementedDataLocatorType,
    unimplementedElementType,
    unimplementedElementDocumentType,
    unimplementedMediaType,
};

// The package import's failures; a case's code is its position.
enum class CorvaleImportError {
    composedElementUUIDNotFound,
    createArchiveFailed,
    dataEntryNotFound,
    dataLocatorMapTypeError,
    documentDirectoryNotFound,
    drawingIndexTypeUnknown,
    elementUUIDNotFound,
    maskConversionFailed,
    maskedComposedElementIdSetTypeError,
    missingAssetEntry,
    missingManagedDrawing,
    missingMaskEntry,
    nilAssetFilename,
    nilAssetURL,
    nilElementDocument,
    nilDrawingEntry,
    nilDrawingFilename,
    nilDrawingGraphicsData,
    nilDrawingIndexCount,
    nilDrawingIndexData,
    nilDrawingIndexType,
    nilDrawingRenderingData,
    nilDrawingShapesData,
    nilDrawingVertexData,
    nilFilter,
    nilLegacyCompositorDocument,
    nilManagedComposition,
    nilManagedDrawingSequence,
    nilMaskImage,
    nilMaskURL,
    nilSelf,
    nilUUID,
    unarchiveDataEntryFailed,
    unarchiveDrawingEntryFailed,
    unknownElementDocument,
    // The package breaks a bound or holds something unsafe (an entry name that leaves its folder, too many or
    // too large entries, an unsupported or encrypted entry, drawing geometry that does not add up).
    packageRejected,
};

[[nodiscard]] std::string describe(CorvaleExportError error);
[[nodiscard]] std::string describe(CloudKitExportError error);
[[nodiscard]] std::string describe(CorvaleImportError error);

using CorvaleExportException = platform::errors::CodedException<CorvaleExportError>;
using CloudKitExportException = platform::errors::CodedException<CloudKitExportError>;
using CorvaleImportException = platform::errors::CodedException<CorvaleImportError>;

} // namespace corvale
