#include <Common/LabeledSlider.hpp>

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QEvent>
#include <QGridLayout>

#include <algorithm>

namespace common {

namespace {

constexpr qreal titleFontSize = 13.0;

platform::ui::Button* makeStepButton(const char* imageName, QWidget* parent)
{
    auto* button = new platform::ui::Button(parent);
    button->setImage(platform::ui::namedImage(QString::fromLatin1(imageName)));
    button->setFlat(true);
    button->setFixedHeight(LabeledSlider::narrowStepButtonWidth);
    button->setIconSize(QSize(22, 22));
    return button;
}

} // namespace

LabeledSlider::LabeledSlider(
    const QString& title, bool isPercent, float minimumValue, float maximumValue, float increment, QWidget* parent)
    : QWidget(parent)
    , isPercent_(isPercent)
    , increment_(increment)
    , titleLabel_(new platform::ui::Label(title, this))
    , valueLabel_(new platform::ui::Label(this))
    , slider_(new platform::ui::Slider(this))
    , layout_(new QGridLayout(this))
{
    decrementButton_ = makeStepButton("btn_minus", this);
    incrementButton_ = makeStepButton("btn_plus", this);
    titleLabel_->setFont(platform::ui::systemFont(titleFontSize));
    valueLabel_->setFont(platform::ui::systemFont(titleFontSize));
    valueLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slider_->setMinimumValue(minimumValue);
    slider_->setMaximumValue(maximumValue);
    slider_->setCurrentValue(minimumValue);

    layout_->setContentsMargins(0, 4, 0, 4);
    layout_->setHorizontalSpacing(4);
    layout_->setVerticalSpacing(2);
    layout_->addWidget(titleLabel_, 0, 0, 1, 2);
    layout_->addWidget(valueLabel_, 0, 2);
    layout_->addWidget(decrementButton_, 1, 0);
    layout_->addWidget(slider_, 1, 1);
    layout_->addWidget(incrementButton_, 1, 2, Qt::AlignRight);
    layout_->setColumnStretch(1, 1);
    setStepButtonsVisible(true);

    applyLabelColors();
    connect(slider_, &platform::ui::Slider::userValueChanged, this, [this](float) { refreshValueLabel(); });
    refreshValueLabel();
}

QString LabeledSlider::valueText(float value) const
{
    return isPercent_ ? QString::asprintf("%1.0f%%", static_cast<double>(value))
                      : QString::asprintf("%1.0f", static_cast<double>(value));
}

void LabeledSlider::refreshValueLabel()
{
    valueLabel_->setText(valueText(slider_->currentValue()));
}

void LabeledSlider::setValue(float value)
{
    const float clamped = std::clamp(value, slider_->minimumValue(), slider_->maximumValue());
    if (clamped == slider_->currentValue()) {
        return;
    }
    slider_->setCurrentValue(clamped);
    refreshValueLabel();
}

void LabeledSlider::applyLabelColors()
{
    const auto color = platform::ui::namedColor(QStringLiteral("standardLabel"));
    for (platform::ui::Label* label : { titleLabel_, valueLabel_ }) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color.value_or(palette.color(QPalette::WindowText)));
        label->setPalette(palette);
    }
}

void LabeledSlider::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The named colour differs between the light and the dark appearance.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) {
        applyLabelColors();
    }
}

void LabeledSlider::setStepButtonsVisible(bool visible)
{
    const int width = visible ? narrowStepButtonWidth : wideStepButtonWidth;
    decrementButton_->setFixedWidth(width);
    incrementButton_->setFixedWidth(width);
    titleLabel_->setContentsMargins(visible ? 2 : 10, 0, 0, 0);
    layout_->activate();
}

} // namespace common
