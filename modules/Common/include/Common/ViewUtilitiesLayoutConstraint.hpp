#pragma once

#include <QObject>

namespace common {

// A layout constant (spacing, margin, fixed length) in device-independent pixels. Setting `usePixels` to true,
// by name through the meta-object system as a layout description does (setProperty("usePixels", true)),
// reads the constant as device pixels and converts it once; reading `usePixels` always gives false, so the
// conversion is never repeated by mistake. Main thread.
class LayoutConstraint : public QObject {
    Q_OBJECT
    Q_PROPERTY(double constant READ constant WRITE setConstant)
    Q_PROPERTY(bool usePixels READ usePixels WRITE setUsePixels)

public:
    explicit LayoutConstraint(double constant = 0.0, QObject* parent = nullptr);

    double constant() const { return constant_; }
    void setConstant(double constant) { constant_ = constant; }

    bool usePixels() const { return false; }

    // True divides the constant by the main screen's scale; false does nothing.
    void setUsePixels(bool usePixels);

    // Divides the constant by the given screen scale (the conversion setUsePixels performs).
    void convertPixelsToPoints(double screenScale);

private:
    double constant_;
};

} // namespace common
