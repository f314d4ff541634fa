#include "ToolPanelSupport.hpp"

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QKeyEvent>

#include <algorithm>
#include <stdexcept>

namespace composer_tools {

platform::ui::Label* makePanelLabel(QWidget* parent, const QString& text)
{
    auto* label = new platform::ui::Label(text, parent);
    QFont font = platform::ui::systemFont(13);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFixedHeight(panelLabelHeight);
    return label;
}

namespace {

class SliderKeyFilter final : public QObject {
public:
    explicit SliderKeyFilter(platform::ui::Slider* slider)
        : QObject(slider)
        , slider_(slider)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != slider_ || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const int direction = key.key() == Qt::Key_Right || key.key() == Qt::Key_Up ? 1
            : key.key() == Qt::Key_Left || key.key() == Qt::Key_Down                ? -1
                                                                                    : 0;
        if (direction == 0 || !slider_->isEnabled() || slider_->isTouching()) {
            return direction != 0;
        }
        const float range = slider_->maximumValue() - slider_->minimumValue();
        const float step = range * ((key.modifiers() & Qt::ShiftModifier) ? 0.1F : 0.01F);
        const float before = slider_->currentValue();
        emit slider_->touchBegan(before);
        slider_->setCurrentValue(std::clamp(
            before + static_cast<float>(direction) * step, slider_->minimumValue(), slider_->maximumValue()));
        if (slider_->currentValue() != before) {
            emit slider_->userValueChanged(slider_->currentValue());
        }
        emit slider_->touchEnded(slider_->currentValue());
        return true;
    }

private:
    platform::ui::Slider* slider_;
};

} // namespace

void installSliderKeySteps(platform::ui::Slider* slider)
{
    slider->setFocusPolicy(Qt::StrongFocus);
    slider->installEventFilter(new SliderKeyFilter(slider));
}

QImage requiredNamedImage(const QString& name)
{
    QImage image = platform::ui::namedImage(name);
    if (image.isNull()) {
        throw std::logic_error("missing image " + name.toStdString());
    }
    return image;
}

std::pair<QImage, QImage> maskButtonImages(const QString& base)
{
    return { requiredNamedImage(base + QStringLiteral("_small")), requiredNamedImage(base + QStringLiteral("_large")) };
}

} // namespace composer_tools
