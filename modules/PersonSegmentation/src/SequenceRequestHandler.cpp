#include "PersonSegmentation/SequenceRequestHandler.hpp"

#include "FrameSampling.hpp"
#include "PersonSegmentation/PersonSegmentationError.hpp"
#include "SegmentationModel.hpp"

#include <platform/gpu/PixelBuffer.hpp>

#include <utility>

namespace person_segmentation {

SequenceRequestHandler::SequenceRequestHandler(std::unique_ptr<SegmentationModel> model)
    : model_(std::move(model))
    , input_(3 * static_cast<std::size_t>(SegmentationModel::inputPixels))
    , output_(static_cast<std::size_t>(SegmentationModel::inputPixels))
{
}

SequenceRequestHandler::~SequenceRequestHandler() = default;

std::shared_ptr<platform::gpu::PixelBuffer> SequenceRequestHandler::personMask(const FrameView& frame)
{
    if (!model_) {
        throw PersonSegmentationException(PersonSegmentationError::inferenceFailed, "the handler has no network");
    }
    validate(frame);
    constexpr int side = SegmentationModel::inputSide;
    letterbox(frame, side, input_.data());
    model_->run(input_.data(), output_.data());
    auto mask = platform::gpu::PixelBuffer::create(maskSide, maskSide, platform::gpu::PixelBufferFormat::oneComponent8);
    resampleToMask(output_.data(), side, letterboxRect(frame.width, frame.height, side), mask->baseAddress(), maskSide,
        maskSide, mask->bytesPerRow());
    return mask;
}

std::unique_ptr<SequenceRequestHandler> makePersonSegmentationHandler()
{
    auto model = loadBundledModel();
    if (!model) {
        return nullptr;
    }
    return std::make_unique<SequenceRequestHandler>(std::move(model));
}

bool isPersonSegmentationAvailable()
{
    static const bool available = loadBundledModel() != nullptr;
    return available;
}

} // namespace person_segmentation
