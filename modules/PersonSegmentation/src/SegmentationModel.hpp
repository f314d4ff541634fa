#pragma once

#include <memory>

namespace person_segmentation {

// A loaded segmentation network with a square input: planar RGB values in [0, 1] in, the probability of a
// person at each input pixel out.
class SegmentationModel {
public:
    static constexpr int inputSide = 256;
    static constexpr int inputPixels = inputSide * inputSide;

    virtual ~SegmentationModel() = default;

    // `input` holds 3 × inputPixels floats (the red plane, then green, then blue, rows from the top);
    // `output` receives inputPixels probabilities. Throws PersonSegmentationException(inferenceFailed).
    virtual void run(const float* input, float* output) = 0;
};

// The network that comes with this build, freshly loaded, or none: built without the model or its runtime, or
// the model does not load.
std::unique_ptr<SegmentationModel> loadBundledModel();

} // namespace person_segmentation
