#pragma once

#include <platform/reactive/Observable.hpp>

#include <QSlider>

namespace platform::ui {

// A horizontal slider with a continuous floating-point value. A mouse press anywhere on the slider starts a
// touch (the handle jumps under the pointer and follows it); the touch ends on release, or is cancelled when
// the slider is hidden, disabled or destroyed while pressed. Value changes made through the setters below
// are silent; only changes made by the user emit userValueChanged.
class Slider : public QSlider {
    Q_OBJECT

public:
    explicit Slider(QWidget* parent = nullptr);
    ~Slider() override;

    float minimumValue() const { return minimumValue_; }
    float maximumValue() const { return maximumValue_; }
    float currentValue() const { return currentValue_; }
    bool isTouching() const { return touching_; }

    // The value at each touch's start, each value the user sets, and the value at each touch's end.
    reactive::Observable<float> touchBegins() const;
    reactive::Observable<float> valueChanges() const;
    reactive::Observable<float> touchEnds() const;

    // Raising the minimum above the maximum raises the maximum too (and the other way round); the value is
    // kept inside the range. Values that are not finite are ignored.
    void setMinimumValue(float minimum);
    void setMaximumValue(float maximum);
    void setCurrentValue(float value);

signals:
    void touchBegan(float value);
    void userValueChanged(float value);
    void touchEnded(float value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void positionChanged(int position);
    void moveHandleUnder(const QPoint& point);
    void endTouch();
    void syncPosition();
    float valueAtPosition(int position) const;
    int positionOfValue(float value) const;

    float minimumValue_ = 0.0F;
    float maximumValue_ = 1.0F;
    float currentValue_ = 0.0F;
    bool touching_ = false;
    bool settingPosition_ = false;
};

} // namespace platform::ui
