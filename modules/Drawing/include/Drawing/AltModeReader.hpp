#pragma once

#include <Common/StrokeGestureRecognizer.hpp>

#include <QPointer>

// The stroke recognizer's alternate mode, read when a reducer runs rather than when its handler ran.
namespace drawing {

class AltModeReader {
public:
    explicit AltModeReader(const common::StrokeGestureRecognizer& recognizer)
        : recognizer_(&recognizer)
        , atCapture_(recognizer.isAltMode())
    {
    }

    // The recognizer's mode now; the mode at capture once the recognizer is gone.
    [[nodiscard]] bool operator()() const { return recognizer_ ? recognizer_->isAltMode() : atCapture_; }

private:
    QPointer<const common::StrokeGestureRecognizer> recognizer_;
    bool atCapture_;
};

} // namespace drawing
