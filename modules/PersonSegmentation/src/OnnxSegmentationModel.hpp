#pragma once

#include "SegmentationModel.hpp"

#include <cstddef>
#include <memory>
#include <span>

namespace person_segmentation {

// Loads a segmentation network from the bytes of an ONNX file and checks that it maps a 3 × 256 × 256 input
// to one 256 × 256 map; none when the bytes are not such a network.
std::unique_ptr<SegmentationModel> loadOnnxModel(std::span<const std::byte> bytes);

} // namespace person_segmentation
