#pragma once

#include <string>

namespace corvale {

// The two exports run the same media steps and differ in the enumeration they raise.
enum class Exporter { package, jsonArchive };

// The failures both exports share, named as in both enumerations.
enum class ExportFailure {
    createArchiveFailed,
    exportSessionFailed,
    nilAsset,
    nilExportSession,
    nilImageData,
    nilLocator,
    nilResourceURL,
    nilShapesData,
    nilURL,
    unimplementedAssetType,
    unimplementedDataLocatorType,
    unimplementedElementType,
    unimplementedElementDocumentType,
    unimplementedMediaType,
};

// Throws the exporter's own case: CorvaleExportException or CloudKitExportException.
[[noreturn]] void fail(Exporter exporter, ExportFailure failure, const std::string& detail = {});

} // namespace corvale
