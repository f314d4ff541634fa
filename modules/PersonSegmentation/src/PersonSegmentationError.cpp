#include "PersonSegmentation/PersonSegmentationError.hpp"

namespace person_segmentation {

std::string describe(PersonSegmentationError error)
{
    switch (error) {
    case PersonSegmentationError::invalidFrame:
        return "PersonSegmentationError.invalidFrame: the sizes, row length or bytes do not describe a frame";
    case PersonSegmentationError::unsupportedPixelFormat:
        return "PersonSegmentationError.unsupportedPixelFormat: the pixel format cannot be segmented";
    case PersonSegmentationError::unreadableImage:
        return "PersonSegmentationError.unreadableImage: the image file cannot be read";
    case PersonSegmentationError::inferenceFailed:
        return "PersonSegmentationError.inferenceFailed: the segmentation model failed";
    }
    return "PersonSegmentationError";
}

std::string describe(PersonSegmentationImageMaskError error)
{
    switch (error) {
    case PersonSegmentationImageMaskError::unsupported:
        return "PersonSegmentationImageMaskError.unsupported: person segmentation is not available";
    case PersonSegmentationImageMaskError::nilPixelBuffer:
        return "PersonSegmentationImageMaskError.nilPixelBuffer: the segmentation gave no mask";
    }
    return "PersonSegmentationImageMaskError";
}

std::string describe(ForegroundInstanceImageMaskError error)
{
    switch (error) {
    case ForegroundInstanceImageMaskError::unsupported:
        return "ForegroundInstanceImageMaskError.unsupported: subject segmentation is not available";
    case ForegroundInstanceImageMaskError::noResultsFound:
        return "ForegroundInstanceImageMaskError.noResultsFound: no subject was found";
    }
    return "ForegroundInstanceImageMaskError";
}

} // namespace person_segmentation
