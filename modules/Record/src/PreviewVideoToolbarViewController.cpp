#include "Record/PreviewVideoToolbarViewController.hpp"

#include "PreviewToolbarButton.hpp"

#include <Common/ControlBuilders.hpp>
#include <HelpView/FloatingPlayerPresentation.hpp>

#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/ResizingView.hpp>
#include <platform/ui/StandardColors.hpp>

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace record {

namespace {

    constexpr int buttonWidth = 48;
    constexpr int buttonHeight = 44;
    constexpr int labelHeight = 21;
    constexpr int labelMinimumWidth = 36;
    constexpr int sliderHeight = 30;

    QColor standardButtonColour()
    {
        return platform::ui::namedColor(QString::fromLatin1(common::standardButtonColorName))
            .value_or(platform::ui::defaultTintColor());
    }

    PreviewToolbarButton* makeImageButton(const QString& title, const QString& image, const QString& selectedImage = {})
    {
        auto* button = new PreviewToolbarButton(title, image, selectedImage);
        button->setTintColor(standardButtonColour());
        button->setTitleColor(standardButtonColour());
        button->setFixedSize(buttonWidth, buttonHeight);
        return button;
    }

    platform::ui::Label* makeTimeLabel(Qt::Alignment alignment)
    {
        auto* label = new platform::ui::Label;
        label->setFont(platform::ui::systemFont(11));
        label->setAlignment(alignment | Qt::AlignVCenter);
        return label;
    }

} // namespace

PreviewVideoToolbarViewController::PreviewVideoToolbarViewController()
    : _playButton(makeImageButton(QStringLiteral("Play"), QStringLiteral("btn_play_small"), QStringLiteral("btn_pause_small")))
    , _elapsedTimeLabel(makeTimeLabel(Qt::AlignRight))
    , _scrubberSlider(common::makeSlider(new platform::ui::Slider, 0, 1, 0.5F))
    , _remainingTimeLabel(makeTimeLabel(Qt::AlignLeft))
    , _audioMixerButton(makeImageButton(QStringLiteral("Audio"), QStringLiteral("btn_audio_mixer")))
    , _activityButton(makeImageButton(QStringLiteral("Save"), QStringLiteral("btn_action")))
    , _doneButton(common::makeStandardTextButton(new platform::ui::Button, QStringLiteral("Done"), 15))
{
    _audioMixerButton->setVisible(false);
    QFont doneFont = platform::ui::systemFont(15);
    doneFont.setWeight(QFont::Medium);
    _doneButton->setFont(doneFont);
    _doneButton->setFixedSize(buttonWidth, buttonHeight);
}

PreviewVideoToolbarViewController::~PreviewVideoToolbarViewController()
{
    // Controls never placed into a view are the screen's own.
    for (QWidget* control : std::initializer_list<QWidget*> { _playButton, _elapsedTimeLabel, _scrubberSlider,
             _remainingTimeLabel, _audioMixerButton, _activityButton, _doneButton }) {
        if (control != nullptr && control->parent() == nullptr) {
            delete control;
        }
    }
}

std::unique_ptr<QWidget> PreviewVideoToolbarViewController::loadView()
{
    return std::make_unique<platform::ui::ResizingView>([this] { layOut(); });
}

void PreviewVideoToolbarViewController::viewDidLoad()
{
    QWidget* root = view();
    if (const auto background = platform::ui::namedColor(QStringLiteral("standardPanelBackground"))) {
        root->setAutoFillBackground(true);
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window, *background);
        root->setPalette(palette);
    }
    for (QWidget* control : std::initializer_list<QWidget*> { _playButton, _elapsedTimeLabel, _scrubberSlider,
             _remainingTimeLabel, _audioMixerButton, _activityButton, _doneButton }) {
        control->setParent(root);
    }
    _playButton->show();
    _elapsedTimeLabel->show();
    _scrubberSlider->show();
    _remainingTimeLabel->show();
    _activityButton->show();
    _doneButton->show();
    _audioMixerButton->setVisible(scrubberTrailingConstant_ == -scrubberTrailingGapWithAudioMixer);
    layOut();
}

void PreviewVideoToolbarViewController::layOut()
{
    if (!isViewLoaded()) {
        return;
    }
    const QWidget* root = view();
    const int width = root->width();
    const int middle = root->height() / 2;
    const auto centredTop = [middle](int height) { return middle - height / 2; };

    _playButton->setGeometry(16, centredTop(buttonHeight), buttonWidth, buttonHeight);
    const int doneLeft = width - 8 - buttonWidth;
    _doneButton->setGeometry(doneLeft, centredTop(buttonHeight), buttonWidth, buttonHeight);
    const int saveLeft = doneLeft - 16 - buttonWidth;
    _activityButton->setGeometry(saveLeft, centredTop(buttonHeight), buttonWidth, buttonHeight);
    _audioMixerButton->setGeometry(saveLeft - 16 - buttonWidth, centredTop(buttonHeight), buttonWidth, buttonHeight);

    const int elapsedWidth = std::max(labelMinimumWidth, _elapsedTimeLabel->sizeHint().width());
    _elapsedTimeLabel->setGeometry(16 + buttonWidth, centredTop(labelHeight), elapsedWidth, labelHeight);
    const int remainingWidth = std::max(labelMinimumWidth, _remainingTimeLabel->sizeHint().width());
    const int remainingRight = saveLeft + scrubberTrailingConstant_;
    _remainingTimeLabel->setGeometry(remainingRight - remainingWidth, centredTop(labelHeight), remainingWidth, labelHeight);

    const int sliderLeft = _elapsedTimeLabel->geometry().right() + 1 + 8;
    const int sliderRight = _remainingTimeLabel->geometry().left() - 8;
    _scrubberSlider->setGeometry(sliderLeft, centredTop(sliderHeight), std::max(0, sliderRight - sliderLeft), sliderHeight);
}

QString PreviewVideoToolbarViewController::timeText(float seconds)
{
    if (std::isnan(seconds)) {
        return {};
    }
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    const double magnitude = std::fabs(static_cast<double>(seconds));
    const auto hours = static_cast<long long>(std::floor(magnitude / 3600));
    const auto minutes = static_cast<long long>(std::floor(magnitude / 60)) % 60;
    const auto wholeSeconds = static_cast<long long>(std::floor(magnitude)) % 60;
    if (hours != 0) {
        return QStringLiteral("%1%2:%3:%4")
            .arg(sign)
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(wholeSeconds, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1%2:%3").arg(sign).arg(minutes).arg(wholeSeconds, 2, 10, QLatin1Char('0'));
}

platform::reactive::Observable<platform::reactive::Unit> PreviewVideoToolbarViewController::playButtonObservable() const
{
    return _playButton->clicks();
}

platform::reactive::Observable<platform::reactive::Unit> PreviewVideoToolbarViewController::audioMixerButtonObservable() const
{
    return _audioMixerButton->clicks();
}

platform::reactive::Observable<platform::reactive::Unit> PreviewVideoToolbarViewController::activityButtonObservable() const
{
    return _activityButton->clicks();
}

platform::reactive::Observable<platform::reactive::Unit> PreviewVideoToolbarViewController::doneButtonObservable() const
{
    return _doneButton->clicks();
}

void PreviewVideoToolbarViewController::setEnabled(bool enabled)
{
    isEnabled_ = enabled;
    for (QWidget* control : std::initializer_list<QWidget*> {
             _playButton, _scrubberSlider, _audioMixerButton, _activityButton, _doneButton }) {
        control->setEnabled(enabled);
    }
}

void PreviewVideoToolbarViewController::showAudioMixerButton()
{
    scrubberTrailingConstant_ = -scrubberTrailingGapWithAudioMixer;
    if (isViewLoaded()) {
        layOut();
        _audioMixerButton->show();
    }
}

void PreviewVideoToolbarViewController::presentRaisingFloatingPlayer(
    const std::shared_ptr<platform::ui::ViewController>& controller, bool animated, std::function<void()> completion)
{
    help_view::presentRaisingFloatingPlayer(*this, controller, animated, std::move(completion));
}

PreviewToolbarButton* PreviewVideoToolbarViewController::playButton() const
{
    return _playButton;
}

PreviewToolbarButton* PreviewVideoToolbarViewController::audioMixerButton() const
{
    return _audioMixerButton;
}

PreviewToolbarButton* PreviewVideoToolbarViewController::activityButton() const
{
    return _activityButton;
}

} // namespace record
