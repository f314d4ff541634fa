#pragma once

#include <platform/reactive/Observable.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/Slider.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <memory>
#include <utility>

namespace record {

enum class AudioMixerChangeType { prerec, camera };

// Which sound changed and its new level, 0 to 1.
using AudioMixerChange = std::pair<AudioMixerChangeType, float>;

// Two upright sliders, the prerecorded sound's on the left and the camera's on the right, each with its level in
// percent above and its name below. Every move publishes the new level of its sound.
class AudioMixerViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr QSize preferredSize { 176, 244 };

    AudioMixerViewController(float prerecAudioLevel, float cameraAudioLevel);
    ~AudioMixerViewController() override;

    // "46%" for 0.456: the level in whole percent, halves away from zero.
    [[nodiscard]] static QString percentText(float level);

    // Emits on the main thread as the user moves a slider; a move that leaves the level as it was is dropped.
    [[nodiscard]] const platform::reactive::Observable<AudioMixerChange>& observable() const { return observable_; }

    // Shown as a popover pointing down from `sourceView` that never turns into another style; `passthroughView`
    // keeps taking clicks while it shows.
    void configurePopover(QWidget* sourceView, QWidget* passthroughView);

    [[nodiscard]] platform::ui::Slider* prerecAudioSlider() const { return _prerecAudioSlider; }
    [[nodiscard]] platform::ui::Slider* cameraAudioSlider() const { return _cameraAudioSlider; }
    [[nodiscard]] platform::ui::Label* prerecAudioPercentLabel() const { return _prerecAudioPercentLabel; }
    [[nodiscard]] platform::ui::Label* cameraAudioPercentLabel() const { return _cameraAudioPercentLabel; }
    [[nodiscard]] platform::ui::Label* prerecAudioLabel() const { return _prerecAudioLabel; }
    [[nodiscard]] platform::ui::Label* cameraAudioLabel() const { return _cameraAudioLabel; }

protected:
    void viewDidLoad() override;

private:
    platform::reactive::Observable<AudioMixerChange> changes(platform::ui::Slider* slider, AudioMixerChangeType type);

    QPointer<platform::ui::Label> _prerecAudioPercentLabel;
    QPointer<platform::ui::Label> _cameraAudioPercentLabel;
    QPointer<QWidget> _audioMixerContentView;
    QPointer<platform::ui::Slider> _prerecAudioSlider;
    QPointer<platform::ui::Slider> _cameraAudioSlider;
    QPointer<platform::ui::Label> _prerecAudioLabel;
    QPointer<platform::ui::Label> _cameraAudioLabel;
    platform::reactive::Observable<AudioMixerChange> observable_;
};

} // namespace record
