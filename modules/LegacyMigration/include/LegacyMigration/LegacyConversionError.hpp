#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace legacy_migration {

// Faults of converting an earlier-generation project; a case's code is its position.
enum class LegacyConversionError {
    assetNotFound,
    downcastFailed,
    emptyFilename,
    illegalLocatorType,
    imageLoadFailed,
    invalidCMTime,
    maskConversionFailed,
    nilCompositor,
    nilFileDirectoryURL,
    nilFilter,
    nilLocator,
    nilMaskImage,
    nilMaskURL,
    nilURL,
    unknownGraphicsElement,
    unknownSourceType,
    unrecognizedAssetURL,
    videoLoadFailed,
    videoRequestFailed,
};

[[nodiscard]] std::string describe(LegacyConversionError error);

using LegacyConversionException = platform::errors::CodedException<LegacyConversionError>;

} // namespace legacy_migration
