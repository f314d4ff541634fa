#include <FennicImport/FennicImportManagerError.hpp>

namespace fennic_import {

std::string describe(FennicImportManagerError error)
{
    switch (error) {
    case FennicImportManagerError::canvasClipNotFound:
        return "FennicImportManagerError.canvasClipNotFound";
    case FennicImportManagerError::createArchiveFailed:
        return "FennicImportManagerError.createArchiveFailed";
    case FennicImportManagerError::dataEntryNotFound:
        return "FennicImportManagerError.dataEntryNotFound";
    case FennicImportManagerError::nilCanvasClip:
        return "FennicImportManagerError.nilCanvasClip";
    case FennicImportManagerError::unarchiveCanvasClipFailed:
        return "FennicImportManagerError.unarchiveCanvasClipFailed";
    case FennicImportManagerError::unknownError:
        return "FennicImportManagerError.unknownError";
    }
    return "FennicImportManagerError.unknown";
}

} // namespace fennic_import
