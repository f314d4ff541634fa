#include <platform/ui/Stepper.hpp>

#include <platform/ui/SignalStream.hpp>

#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

QToolButton* makeStepButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRepeat(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

} // namespace

Stepper::Stepper(QWidget* parent)
    : QWidget(parent)
    , decrementButton_(makeStepButton(QStringLiteral("\u2212"), this))
    , incrementButton_(makeStepButton(QStringLiteral("+"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(decrementButton_);
    layout->addWidget(incrementButton_);
    connect(decrementButton_, &QToolButton::clicked, this, [this] { step(-stepValue_); });
    connect(incrementButton_, &QToolButton::clicked, this, [this] { step(stepValue_); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateButtons();
}

reactive::Observable<double> Stepper::valueChanges() const
{
    return signalStream<double>(this, &Stepper::userValueChanged, [](double value) { return value; });
}

void Stepper::setMinimumValue(double minimum)
{
    if (!std::isfinite(minimum)) {
        return;
    }
    minimumValue_ = minimum;
    maximumValue_ = std::max(maximumValue_, minimum);
    value_ = std::clamp(value_, minimumValue_, maximumValue_);
    updateButtons();
}

void Stepper::setMaximumValue(double maximum)
{
    if (!std::isfinite(maximum)) {
        return;
    }
    maximumValue_ = maximum;
    minimumValue_ = std::min(minimumValue_, maximum);
    value_ = std::clamp(value_, minimumValue_, maximumValue_);
    updateButtons();
}

void Stepper::setValue(double value)
{
    if (!std::isfinite(value)) {
        return;
    }
    value_ = std::clamp(value, minimumValue_, maximumValue_);
    updateButtons();
}

void Stepper::setStepValue(double step)
{
    if (!std::isfinite(step) || step <= 0.0) {
        return;
    }
    stepValue_ = step;
}

void Stepper::step(double delta)
{
    const double stepped = std::clamp(value_ + delta, minimumValue_, maximumValue_);
    if (stepped == value_) {
        return;
    }
    value_ = stepped;
    updateButtons();
    emit userValueChanged(value_);
}

void Stepper::updateButtons()
{
    decrementButton_->setEnabled(value_ > minimumValue_);
    incrementButton_->setEnabled(value_ < maximumValue_);
}

} // namespace platform::ui
