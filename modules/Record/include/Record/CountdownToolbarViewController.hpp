#pragma once

#include <Record/CountdownView.hpp>

#include <TimeLabelView/TimeLabelView.hpp>

#include <platform/async/Promise.hpp>
#include <platform/errors/CodedException.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/reactive/Scheduler.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <string>

namespace record {

enum class RecordVideoToolbarError { countdownCanceled };
std::string describe(RecordVideoToolbarError error);
using RecordVideoToolbarException = platform::errors::CodedException<RecordVideoToolbarError>;

// The strip under a live recording: a countdown in the middle with Cancel to its right, and once recording, the
// play time with a stop button where Cancel was. It only publishes taps; its owner decides what they do. Escape
// taps whichever of Cancel and stop is showing.
class CountdownToolbarViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr QSize centreSize { 160, 44 };
    static constexpr QSize cancelSize { 80, 44 };
    static constexpr QSize stopSize { 44, 44 };

    // The countdown's seconds pass on `scheduler` (tests pass a virtual clock).
    explicit CountdownToolbarViewController(
        platform::reactive::Scheduler& scheduler = platform::reactive::MainScheduler::instance());
    ~CountdownToolbarViewController() override;

    // Counts `seconds` down, one a second, showing seconds - 1 ... 0, until `cancel` emits. A full count fulfils
    // `resolver` (after putting the time label and stop button in Cancel's place when `showsStopButton`); a cut
    // one, or one that finds the toolbar gone, rejects it with countdownCanceled. The caller shows the number
    // and the countdown view before.
    void countdown(const platform::async::Resolver<void>& resolver, int seconds,
        const platform::reactive::Observable<platform::reactive::Unit>& cancel, bool showsStopButton);

    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> cancelButtonObservable() const;
    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> stopButtonObservable() const;

    [[nodiscard]] platform::ui::Button* cancelButton() const { return _cancelButton; }
    [[nodiscard]] CountdownView* countdownView() const { return _countdownView; }
    [[nodiscard]] platform::ui::Button* stopButton() const { return _stopButton; }
    [[nodiscard]] time_label_view::TimeLabelView* timeLabelView() const { return _timeLabelView; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void layOut();
    void finishCountdown(const platform::async::Resolver<void>& resolver, bool showsStopButton);

    platform::reactive::Scheduler& scheduler_;
    // Made with the screen, placed into its view when it loads (until then the screen owns them).
    QPointer<platform::ui::Button> _cancelButton;
    QPointer<CountdownView> _countdownView;
    QPointer<platform::ui::Button> _stopButton;
    QPointer<time_label_view::TimeLabelView> _timeLabelView;
    QPointer<QWidget> buttonContainer_;
};

} // namespace record
