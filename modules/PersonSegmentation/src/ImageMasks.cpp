#include "PersonSegmentation/ImageMasks.hpp"

#include "PersonSegmentation/PersonSegmentationError.hpp"
#include "PersonSegmentation/SequenceRequestHandler.hpp"
#include "SegmentationModel.hpp"
#include "StillImageSegmentation.hpp"

#include <platform/async/Queue.hpp>
#include <platform/gpu/PixelBuffer.hpp>

#include <utility>

namespace person_segmentation {
namespace {

std::exception_ptr unsupportedPersonMask()
{
    return std::make_exception_ptr(PersonSegmentationImageMaskException(PersonSegmentationImageMaskError::unsupported));
}

} // namespace

void personSegmentationImageMask(const QUrl& url, ImageMaskCompletion completion)
{
    if (!isPersonSegmentationAvailable()) {
        completion(nullptr, unsupportedPersonMask());
        return;
    }
    // The network is loaded on the background queue too: each request has its own, so requests run side by side.
    platform::async::globalQueue().async([url, completion = std::move(completion)] {
        std::shared_ptr<platform::gpu::PixelBuffer> mask;
        try {
            const auto model = loadBundledModel();
            if (!model) {
                completion(nullptr, unsupportedPersonMask());
                return;
            }
            mask = segmentImage(readImage(url), *model);
        } catch (...) {
            completion(nullptr, std::current_exception());
            return;
        }
        if (!mask) {
            completion(nullptr,
                std::make_exception_ptr(
                    PersonSegmentationImageMaskException(PersonSegmentationImageMaskError::nilPixelBuffer)));
            return;
        }
        completion(std::move(mask), nullptr);
    });
}

void foregroundInstanceImageMask(const QUrl&, ImageMaskCompletion completion)
{
    completion(nullptr,
        std::make_exception_ptr(ForegroundInstanceImageMaskException(ForegroundInstanceImageMaskError::unsupported)));
}

} // namespace person_segmentation
