#include "OnnxSegmentationModel.hpp"

#include <span>

namespace person_segmentation {

// Generated at build time from the converted network.
extern const unsigned char bundledModel[];
extern const std::size_t bundledModelSize;

std::unique_ptr<SegmentationModel> loadBundledModel()
{
    return loadOnnxModel(std::as_bytes(std::span(bundledModel, bundledModelSize)));
}

} // namespace person_segmentation
