#include "SegmentationModel.hpp"

namespace person_segmentation {

// Built without the model or without its runtime: person segmentation is not offered.
std::unique_ptr<SegmentationModel> loadBundledModel()
{
    return nullptr;
}

} // namespace person_segmentation
