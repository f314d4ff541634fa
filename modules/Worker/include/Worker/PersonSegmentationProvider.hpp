#pragma once

namespace worker {

// The person-segmentation switch of the workers that offer it (camera and video).
class PersonSegmentationProvider {
public:
    virtual ~PersonSegmentationProvider() = default;
    [[nodiscard]] virtual bool isPersonSegmentationEnabled() const = 0;
    virtual void setPersonSegmentationEnabled(bool enabled) = 0;
};

} // namespace worker
