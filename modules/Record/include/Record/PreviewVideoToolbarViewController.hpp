#pragma once

#include <platform/reactive/Observable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/Slider.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace record {

class PreviewToolbarButton;

// The strip under a recorded movie's preview: play/pause, the elapsed time, a scrubber, the remaining time, the
// audio mixer (hidden until the movie has sound to mix), Save and Done. It holds no playback logic: its owner
// subscribes to the button streams and drives the controls.
class PreviewVideoToolbarViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    // Gap between the remaining-time label and the Save button, without and with the audio mixer button.
    static constexpr int scrubberTrailingGap = 16;
    static constexpr int scrubberTrailingGapWithAudioMixer = 80;

    PreviewVideoToolbarViewController();
    ~PreviewVideoToolbarViewController() override;

    // "h:mm:ss" with hours, else "m:ss"; whole seconds, a "-" before negative times; empty for not-a-number.
    [[nodiscard]] static QString timeText(float seconds);

    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> playButtonObservable() const;
    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> audioMixerButtonObservable() const;
    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> activityButtonObservable() const;
    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> doneButtonObservable() const;

    // Whether play, the scrubber, the audio mixer, Save and Done take input.
    [[nodiscard]] bool isEnabled() const { return isEnabled_; }
    void setEnabled(bool enabled);

    // Makes room for the audio mixer button between the remaining time and Save, and shows it.
    void showAudioMixerButton();
    [[nodiscard]] int scrubberTrailingConstant() const { return scrubberTrailingConstant_; }

    // Presents from this screen; after the caller's completion the floating tutorial player comes to the front.
    void presentRaisingFloatingPlayer(
        const std::shared_ptr<platform::ui::ViewController>& controller, bool animated, std::function<void()> completion = {});

    // The controls, which the owner reads and writes directly. The buttons' type is private to the module, so
    // their accessors are defined where it is complete.
    [[nodiscard]] PreviewToolbarButton* playButton() const;
    [[nodiscard]] platform::ui::Label* elapsedTimeLabel() const { return _elapsedTimeLabel; }
    [[nodiscard]] platform::ui::Slider* scrubberSlider() const { return _scrubberSlider; }
    [[nodiscard]] platform::ui::Label* remainingTimeLabel() const { return _remainingTimeLabel; }
    [[nodiscard]] PreviewToolbarButton* audioMixerButton() const;
    [[nodiscard]] PreviewToolbarButton* activityButton() const;
    [[nodiscard]] platform::ui::Button* doneButton() const { return _doneButton; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void layOut();

    // Made with the screen, placed into its view when it loads (until then the screen owns them).
    QPointer<PreviewToolbarButton> _playButton;
    QPointer<platform::ui::Label> _elapsedTimeLabel;
    QPointer<platform::ui::Slider> _scrubberSlider;
    QPointer<platform::ui::Label> _remainingTimeLabel;
    QPointer<PreviewToolbarButton> _audioMixerButton;
    QPointer<PreviewToolbarButton> _activityButton;
    QPointer<platform::ui::Button> _doneButton;
    int scrubberTrailingConstant_ = -scrubberTrailingGap;
    bool isEnabled_ = true;
};

} // namespace record
