#pragma once

#include <TimeLabelView/TimeLabelView.hpp>

#include <platform/reactive/Observable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QSize>

#include <memory>

namespace project_view {

// The toolbar shown while a project plays: the play time in the middle and a pause button right of it. It
// holds no playback state; the project screen sets the time and decides what a pause tap does.
class PlayToolbarViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr QSize timeLabelSize { 160, 44 };
    static constexpr QSize pauseButtonSize { 44, 44 };
    // The pause button is centred in the space from this far right of the middle to the trailing edge.
    static constexpr int pauseAreaOffset = 80;

    // `tick`: the time playback starts at, shown at once.
    explicit PlayToolbarViewController(int tick);
    ~PlayToolbarViewController() override;

    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> pauseButtonObservable() const;

    [[nodiscard]] platform::ui::Button* pauseButton() const { return _pauseButton; }
    [[nodiscard]] time_label_view::TimeLabelView* timeLabelView() const { return _timeLabelView; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void layOut();

    // Made with the toolbar; its view takes them over when it loads.
    QPointer<platform::ui::Button> _pauseButton;
    QPointer<time_label_view::TimeLabelView> _timeLabelView;
    QPointer<QWidget> pauseContainer_;
};

} // namespace project_view
