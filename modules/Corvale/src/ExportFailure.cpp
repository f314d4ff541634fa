#include "ExportFailure.hpp"

#include <Corvale/CorvaleErrors.hpp>

#include <stdexcept>

namespace corvale {

namespace {

CorvaleExportError packageCase(ExportFailure failure)
{
    using E = CorvaleExportError;
    switch (failure) {
    case ExportFailure::createArchiveFailed: return E::createArchiveFailed;
    case ExportFailure::exportSessionFailed: return E::exportSessionFailed;
    case ExportFailure::nilAsset: return E::nilAsset;
    case ExportFailure::nilExportSession: return E::nilExportSession;
    case ExportFailure::nilImageData: return E::nilImageData;
    case ExportFailure::nilLocator: return E::nilLocator;
    case ExportFailure::nilShapesData: return E::nilShapesData;
    case ExportFailure::nilURL: return E::nilURL;
    case ExportFailure::unimplementedAssetType: return E::unimplementedAssetType;
    case ExportFailure::unimplementedDataLocatorType: return E::unimplementedDataLocatorType;
    case ExportFailure::unimplementedElementType: return E::unimplementedElementType;
    case ExportFailure::unimplementedElementDocumentType: return E::unimplementedElementDocumentType;
    case ExportFailure::unimplementedMediaType: return E::unimplementedMediaType;
    case ExportFailure::nilResourceURL: break;
    }
    // The package export accepts no sample-resource locator, so it never looks one up.
    throw std::logic_error("the package export has no case for " + std::to_string(static_cast<int>(failure)));
}

CloudKitExportError jsonArchiveCase(ExportFailure failure)
{
    using E = CloudKitExportError;
    switch (failure) {
    case ExportFailure::createArchiveFailed: return E::createArchiveFailed;
    case ExportFailure::exportSessionFailed: return E::exportSessionFailed;
    case ExportFailure::nilAsset: return E::nilAsset;
    case ExportFailure::nilExportSession: return E::nilExportSession;
    case ExportFailure::nilImageData: return E::nilImageData;
    case ExportFailure::nilLocator: return E::nilLocator;
    case ExportFailure::nilResourceURL: return E::nilResourceURL;
    case ExportFailure::nilURL: return E::nilURL;
    case ExportFailure::unimplementedAssetType: return E::unimplementedAssetType;
    case ExportFailure::unimplementedDataLocatorType: return E::unimplementedDataLocatorType;
    case ExportFailure::unimplementedElementType: return E::unimplementedElementType;
    case ExportFailure::unimplementedElementDocumentType: return E::unimplementedElementDocumentType;
    case ExportFailure::unimplementedMediaType: return E::unimplementedMediaType;
    case ExportFailure::nilShapesData: break;
    }
    // The JSON archive leaves a drawing's missing shapes out instead.
    throw std::logic_error("the JSON archive export has no case for " + std::to_string(static_cast<int>(failure)));
}

} // namespace

void fail(Exporter exporter, ExportFailure failure, const std::string& detail)
{
    if (exporter == Exporter::package) {
        throw CorvaleExportException(packageCase(failure), detail);
    }
    throw CloudKitExportException(jsonArchiveCase(failure), detail);
}

} // namespace corvale
