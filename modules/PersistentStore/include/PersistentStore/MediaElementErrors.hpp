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

} // namespace persistent_store
