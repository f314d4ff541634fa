#include <Corvale/CorvaleErrors.hpp>

#include <platform/errors/CaseTable.hpp>

namespace corvale {

PLUMO_DESCRIBED_CASES(CorvaleExportError, createArchiveFailed, drawingArchiverFailed, exportSessionFailed,
    localIdentifierNotFound, nilAsset, nilExportSession, nilImageData, nilIndexData, nilLocator, nilManagedDrawing,
    nilShapesData, nilURL, nilVertexData, unimplementedAssetType, unimplementedDataLocatorType,
    unimplementedElementType, unimplementedElementDocumentType, unimplementedMediaType)

PLUMO_DESCRIBED_CASES(CloudKitExportError, createArchiveFailed, drawingArchiverFailed, exportSessionFailed, nilAsset,
    nilExportSession, nilImageData, nilIndexData, nilLocator, nilManagedDrawing, nilResourceURL, nilURL,
    nilVertexData, unimplementedAssetType, unimplementedDataLocatorType, unimplementedElementType,
    unimplementedElementDocumentType, unimplementedMediaType)

PLUMO_DESCRIBED_CASES(CorvaleImportError, composedElementUUIDNotFound, createArchiveFailed, dataEntryNotFound,
    dataLocatorMapTypeError, documentDirectoryNotFound, drawingIndexTypeUnknown, elementUUIDNotFound,
    maskConversionFailed, maskedComposedElementIdSetTypeError, missingAssetEntry, missingManagedDrawing,
    missingMaskEntry, nilAssetFilename, nilAssetURL, nilElementDocument, nilDrawingEntry, nilDrawingFilename,
    nilDrawingGraphicsData, nilDrawingIndexCount, nilDrawingIndexData, nilDrawingIndexType, nilDrawingRenderingData,
    nilDrawingShapesData, nilDrawingVertexData, nilFilter, nilLegacyCompositorDocument, nilManagedComposition,
    nilManagedDrawingSequence, nilMaskImage, nilMaskURL, nilSelf, nilUUID, unarchiveDataEntryFailed,
    unarchiveDrawingEntryFailed, unknownElementDocument, packageRejected)

} // namespace corvale
