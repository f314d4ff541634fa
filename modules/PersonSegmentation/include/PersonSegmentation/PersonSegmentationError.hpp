#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace person_segmentation {

// Why segmenting a frame or an image failed.
enum class PersonSegmentationError {
    invalidFrame, // sizes, row length or bytes that do not describe a frame
    unsupportedPixelFormat, // a pixel layout the segmentation cannot read
    unreadableImage, // the image file is missing, not local or cannot be decoded
    inferenceFailed // the model ran into an error
};

std::string describe(PersonSegmentationError error);
using PersonSegmentationException = platform::errors::CodedException<PersonSegmentationError>;

// How the still person mask can end without a mask.
enum class PersonSegmentationImageMaskError {
    unsupported, // no person segmentation on this installation
    nilPixelBuffer // the segmentation gave no mask
};

std::string describe(PersonSegmentationImageMaskError error);
using PersonSegmentationImageMaskException = platform::errors::CodedException<PersonSegmentationImageMaskError>;

// How the still subject mask can end without a mask.
enum class ForegroundInstanceImageMaskError {
    unsupported, // no subject segmentation on this installation
    noResultsFound // no subject was found
};

std::string describe(ForegroundInstanceImageMaskError error);
using ForegroundInstanceImageMaskException = platform::errors::CodedException<ForegroundInstanceImageMaskError>;

} // namespace person_segmentation
