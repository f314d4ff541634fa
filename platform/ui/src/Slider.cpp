#include <platform/ui/Slider.hpp>

#include <platform/ui/SignalStream.hpp>

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// Number of integer steps between the minimum and the maximum; fine enough for any on-screen width.
constexpr int positionSteps = 10000;

} // namespace

Slider::Slider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(0, positionSteps);
    setSingleStep(positionSteps / 100);
    setPageStep(positionSteps / 10);
    connect(this, &QAbstractSlider::valueChanged, this, &Slider::positionChanged);
}

Slider::~Slider()
{
    // Going away in the middle of a touch cancels it, so that listeners see every touch end.
    endTouch();
}

reactive::Observable<float> Slider::touchBegins() const
{
    return signalStream<float>(this, &Slider::touchBegan, [](float value) { return value; });
}

reactive::Observable<float> Slider::valueChanges() const
{
    return signalStream<float>(this, &Slider::userValueChanged, [](float value) { return value; });
}

reactive::Observable<float> Slider::touchEnds() const
{
    return signalStream<float>(this, &Slider::touchEnded, [](float value) { return value; });
}

void Slider::setMinimumValue(float minimum)
{
    if (!std::isfinite(minimum)) {
        return;
    }
    minimumValue_ = minimum;
    maximumValue_ = std::max(maximumValue_, minimum);
    currentValue_ = std::clamp(currentValue_, minimumValue_, maximumValue_);
    syncPosition();
}

void Slider::setMaximumValue(float maximum)
{
    if (!std::isfinite(maximum)) {
        return;
    }
    maximumValue_ = maximum;
    minimumValue_ = std::min(minimumValue_, maximum);
    currentValue_ = std::clamp(currentValue_, minimumValue_, maximumValue_);
    syncPosition();
}

void Slider::setCurrentValue(float value)
{
    if (!std::isfinite(value)) {
        return;
    }
    currentValue_ = std::clamp(value, minimumValue_, maximumValue_);
    syncPosition();
}

void Slider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled() || touching_) {
        QSlider::mousePressEvent(event);
        return;
    }
    // The touch begins with the value the slider had before the press moved it.
    touching_ = true;
    emit touchBegan(currentValue_);

    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (!handle.contains(event->position().toPoint())) {
        moveHandleUnder(event->position().toPoint());
    }
    // With the handle under the pointer, the base class grabs it and drags it from here on.
    QSlider::mousePressEvent(event);
}

void Slider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        endTouch();
    }
}

void Slider::hideEvent(QHideEvent* event)
{
    QSlider::hideEvent(event);
    if (touching_) {
        setSliderDown(false);
        endTouch();
    }
}

void Slider::changeEvent(QEvent* event)
{
    QSlider::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled() && touching_) {
        setSliderDown(false);
        endTouch();
    }
}

void Slider::positionChanged(int position)
{
    if (settingPosition_) {
        return;
    }
    const float value = valueAtPosition(position);
    if (value == currentValue_) {
        return;
    }
    currentValue_ = value;
    emit userValueChanged(currentValue_);
}

void Slider::moveHandleUnder(const QPoint& point)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // Upright sliders measure along y; the style's upsideDown already puts their maximum at the top.
    const bool horizontal = orientation() == Qt::Horizontal;
    const int handleLength = horizontal ? handle.width() : handle.height();
    const int span = (horizontal ? groove.width() : groove.height()) - handleLength;
    const int offset = (horizontal ? point.x() - groove.x() : point.y() - groove.y()) - handleLength / 2;
    const int position = QStyle::sliderValueFromPosition(minimum(), maximum(), offset, span, option.upsideDown);
    setSliderPosition(position);
}

void Slider::endTouch()
{
    if (!touching_) {
        return;
    }
    touching_ = false;
    emit touchEnded(currentValue_);
}

void Slider::syncPosition()
{
    settingPosition_ = true;
    setValue(positionOfValue(currentValue_));
    settingPosition_ = false;
}

float Slider::valueAtPosition(int position) const
{
    if (position <= minimum()) {
        return minimumValue_;
    }
    if (position >= maximum()) {
        return maximumValue_;
    }
    const double fraction = static_cast<double>(position - minimum()) / (maximum() - minimum());
    return static_cast<float>(minimumValue_ + fraction * (static_cast<double>(maximumValue_) - minimumValue_));
}

int Slider::positionOfValue(float value) const
{
    const double width = static_cast<double>(maximumValue_) - minimumValue_;
    if (width <= 0.0) {
        return minimum();
    }
    const double fraction = (static_cast<double>(value) - minimumValue_) / width;
    return minimum() + static_cast<int>(std::lround(fraction * (maximum() - minimum())));
}

} // namespace platform::ui
