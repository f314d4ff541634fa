#pragma once

namespace record {

// Shows how far an export is: 0 ... 1.
class ProgressConsumer {
public:
    virtual ~ProgressConsumer() = default;
    [[nodiscard]] virtual float progress() const = 0;
    virtual void setProgress(float progress) = 0;
};

} // namespace record
