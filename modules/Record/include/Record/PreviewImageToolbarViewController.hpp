#pragma once

#include <platform/reactive/Observable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <functional>
#include <memory>

namespace record {

class PreviewToolbarButton;

// Settings, Save and Done at the trailing end of the strip under a captured still. Ctrl+S taps Save, Return taps
// Done.
class PreviewImageToolbarViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr QSize settingsButtonSize { 60, 44 };
    static constexpr QSize buttonSize { 48, 44 };

    PreviewImageToolbarViewController();
    ~PreviewImageToolbarViewController() override;

    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> settingsButtonObservable() const;
    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> activityButtonObservable() const;
    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> doneButtonObservable() const;

    void presentRaisingFloatingPlayer(const std::shared_ptr<platform::ui::ViewController>& controller, bool animated,
        std::function<void()> completion = {});

    [[nodiscard]] PreviewToolbarButton* settingsButton() const;
    [[nodiscard]] PreviewToolbarButton* activityButton() const;
    [[nodiscard]] platform::ui::Button* doneButton() const { return doneButton_; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void layOut();

    QPointer<PreviewToolbarButton> settingsButton_;
    QPointer<PreviewToolbarButton> activityButton_;
    QPointer<platform::ui::Button> doneButton_;
};

} // namespace record
