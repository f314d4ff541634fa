#include <LegacyMigration/LegacyConversionError.hpp>

#include <platform/errors/CaseTable.hpp>

namespace legacy_migration {

PLUMO_DESCRIBED_CASES(LegacyConversionError, assetNotFound, downcastFailed, emptyFilename, illegalLocatorType,
    imageLoadFailed, invalidCMTime, maskConversionFailed, nilCompositor, nilFileDirectoryURL, nilFilter, nilLocator,
    nilMaskImage, nilMaskURL, nilURL, unknownGraphicsElement, unknownSourceType, unrecognizedAssetURL, videoLoadFailed,
    videoRequestFailed)

} // namespace legacy_migration
