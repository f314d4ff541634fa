#pragma once

#include <platform/reactive/Observable.hpp>

#include <QWidget>

class QToolButton;

namespace platform::ui {

// A pair of "−" and "+" buttons that step a value within a range. Holding a button repeats the step; a
// button is disabled while its step cannot change the value. Steps taken by the user emit
// userValueChanged; the setters are silent.
class Stepper : public QWidget {
    Q_OBJECT

public:
    explicit Stepper(QWidget* parent = nullptr);

    double minimumValue() const { return minimumValue_; }
    double maximumValue() const { return maximumValue_; }
    double value() const { return value_; }
    double stepValue() const { return stepValue_; }

    // Raising the minimum above the maximum raises the maximum too (and the other way round); the value is
    // kept inside the range. Values that are not finite, and steps that are not above zero, are ignored.
    void setMinimumValue(double minimum);
    void setMaximumValue(double maximum);
    void setValue(double value);
    void setStepValue(double step);

    // The value after each step the user takes.
    reactive::Observable<double> valueChanges() const;

    QToolButton* decrementButton() const { return decrementButton_; }
    QToolButton* incrementButton() const { return incrementButton_; }

signals:
    void userValueChanged(double value);

private:
    void step(double delta);
    void updateButtons();

    QToolButton* decrementButton_;
    QToolButton* incrementButton_;
    double minimumValue_ = 0.0;
    double maximumValue_ = 100.0;
    double value_ = 0.0;
    double stepValue_ = 1.0;
};

} // namespace platform::ui
