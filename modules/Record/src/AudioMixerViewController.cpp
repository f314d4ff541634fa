#include "Record/AudioMixerViewController.hpp"

#include <Common/ControlBuilders.hpp>

#include <platform/ui/Fonts.hpp>

#include <cmath>

namespace record {

namespace {

    // The content area stands upright: 134 wide and 160 high, centred 8 points above the panel's middle.
    constexpr QSize contentSize { 134, 160 };
    constexpr int contentRaise = 8;
    constexpr int sliderThickness = 30;
    constexpr int sliderInset = 11; // from the content's leading edge to the first slider
    constexpr int sliderGap = 50;
    constexpr int sliderEndInset = 2;
    constexpr int nameWidth = 72;
    constexpr int nameHeight = 36;
    constexpr int nameSideInset = 12;
    constexpr int nameBottomInset = 18;
    constexpr int percentTop = 10;
    constexpr int percentHeight = 18;
    constexpr int percentMinimumWidth = 40;

    platform::ui::Label* makeSmallLabel(const QString& text, bool wraps)
    {
        auto* label = new platform::ui::Label(text);
        label->setFont(platform::ui::systemFont(12));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(wraps);
        return label;
    }

    platform::ui::Slider* makeUprightSlider(float level)
    {
        auto* slider = common::makeSlider(new platform::ui::Slider, 0, 1, level);
        slider->setOrientation(Qt::Vertical);
        slider->setFixedSize(sliderThickness, contentSize.height() - 2 * sliderEndInset);
        return slider;
    }

} // namespace

AudioMixerViewController::AudioMixerViewController(float prerecAudioLevel, float cameraAudioLevel)
    : _prerecAudioPercentLabel(makeSmallLabel({}, false))
    , _cameraAudioPercentLabel(makeSmallLabel({}, false))
    , _audioMixerContentView(new QWidget)
    , _prerecAudioSlider(makeUprightSlider(prerecAudioLevel))
    , _cameraAudioSlider(makeUprightSlider(cameraAudioLevel))
    , _prerecAudioLabel(makeSmallLabel(QStringLiteral("Prerecorded Audio"), true))
    , _cameraAudioLabel(makeSmallLabel(QStringLiteral("Camera Audio"), true))
    , observable_(platform::reactive::Observable<AudioMixerChange>::merge({
          changes(_prerecAudioSlider, AudioMixerChangeType::prerec),
          changes(_cameraAudioSlider, AudioMixerChangeType::camera),
      }))
{
    _prerecAudioSlider->setParent(_audioMixerContentView);
    _cameraAudioSlider->setParent(_audioMixerContentView);
    _prerecAudioPercentLabel->setText(percentText(prerecAudioLevel));
    _cameraAudioPercentLabel->setText(percentText(cameraAudioLevel));
    setPreferredContentSize(preferredSize);
}

AudioMixerViewController::~AudioMixerViewController()
{
    for (QWidget* view : std::initializer_list<QWidget*> { _prerecAudioPercentLabel, _cameraAudioPercentLabel,
             _audioMixerContentView, _prerecAudioLabel, _cameraAudioLabel }) {
        if (view != nullptr && view->parent() == nullptr) {
            delete view;
        }
    }
}

QString AudioMixerViewController::percentText(float level)
{
    return QStringLiteral("%1%").arg(std::round(static_cast<double>(level) * 100), 0, 'f', 0);
}

platform::reactive::Observable<AudioMixerChange> AudioMixerViewController::changes(
    platform::ui::Slider* slider, AudioMixerChangeType type)
{
    QPointer<platform::ui::Slider> watched(slider);
    QPointer<platform::ui::Label> percent(
        type == AudioMixerChangeType::prerec ? _prerecAudioPercentLabel : _cameraAudioPercentLabel);
    return slider->valueChanges()
        .map([watched](float) { return watched.isNull() ? 0.0F : watched->currentValue(); })
        .distinctUntilChanged()
        .doOnNext([percent](float level) {
            if (!percent.isNull()) {
                percent->setText(percentText(level));
            }
        })
        .map([type](float level) { return AudioMixerChange { type, level }; });
}

void AudioMixerViewController::configurePopover(QWidget* sourceView, QWidget* passthroughView)
{
    setModalPresentationStyle(platform::ui::PresentationStyle::popover);
    setPreferredContentSize(preferredSize);
    auto& options = popoverOptions();
    options.sourceView = sourceView;
    options.sourceRect = sourceView != nullptr ? sourceView->rect() : QRect();
    options.permittedArrowDirections = static_cast<int>(platform::ui::ArrowDirection::down);
    options.passthroughViews = { passthroughView };
    options.adaptivePresentationStyle = [](const platform::ui::TraitCollection&) {
        return std::optional(platform::ui::PresentationStyle::none);
    };
}

void AudioMixerViewController::viewDidLoad()
{
    QWidget* root = view();
    root->setFixedSize(preferredSize);
    for (QWidget* child : std::initializer_list<QWidget*> { _prerecAudioPercentLabel, _cameraAudioPercentLabel,
             _audioMixerContentView, _prerecAudioLabel, _cameraAudioLabel }) {
        child->setParent(root);
        child->show();
    }
    const int width = preferredSize.width();
    const int height = preferredSize.height();
    QRect content(QPoint(), contentSize);
    content.moveCenter(QPoint(width / 2, height / 2 - contentRaise));
    _audioMixerContentView->setGeometry(content);
    // Turned a quarter turn: the first slider stands at the left, the second 50 points to its right.
    _prerecAudioSlider->move(sliderInset, sliderEndInset);
    _cameraAudioSlider->move(sliderInset + sliderThickness + sliderGap, sliderEndInset);

    _prerecAudioLabel->setGeometry(nameSideInset, height - nameBottomInset - nameHeight, nameWidth, nameHeight);
    _cameraAudioLabel->setGeometry(
        width - nameSideInset - nameWidth, height - nameBottomInset - nameHeight, nameWidth, nameHeight);
    for (const auto& [percent, name] : { std::pair { _prerecAudioPercentLabel.data(), _prerecAudioLabel.data() },
             std::pair { _cameraAudioPercentLabel.data(), _cameraAudioLabel.data() } }) {
        const int percentWidth = std::max(percentMinimumWidth, percent->sizeHint().width());
        percent->setGeometry(
            name->geometry().center().x() + 1 - percentWidth / 2, percentTop, percentWidth, percentHeight);
    }
}

} // namespace record
