#include "PersonSegmentation/ImageMasks.hpp"

#include "PersonSegmentation/PersonSegmentationError.hpp"
#include "SegmentationModel.hpp"
#include "StillImageSegmentation.hpp"

#include <platform/async/Queue.hpp>
#include <platform/gpu/PixelBuffer.hpp>

#include <utility>

namespace person_segmentation {

void personSegmentationImageMask(const QUrl& url, ImageMaskCompletion completion)
{
    auto model = std::shared_ptr<SegmentationModel>(loadBundledModel());
    if (!model) {
        completion(nullptr,
            std::make_exception_ptr(
                PersonSegmentationImageMaskException(PersonSegmentationImageMaskError::unsupported)));
        return;
    }
    platform::async::globalQueue().async([url, model, completion = std::move(completion)] {
        std::shared_ptr<platform::gpu::PixelBuffer> mask;
        try {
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
