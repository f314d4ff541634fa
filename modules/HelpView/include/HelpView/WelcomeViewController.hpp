#pragma once

#include <platform/ui/ViewController.hpp>

#include <memory>

class QPushButton;

namespace help_view {

// Told which way a new user went from the welcome screen; the delegate dismisses it.
class WelcomeViewControllerDelegate {
public:
    virtual ~WelcomeViewControllerDelegate() = default;
    virtual void welcomeViewControllerDidTapLater() = 0;
    virtual void welcomeViewControllerDidTapStart() = 0;
};

// The first screen a new user sees: a greeting and two choices, start the onboarding tutorial or skip it.
// It only reports the choice. Main thread.
class WelcomeViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    WelcomeViewController() = default;

    std::weak_ptr<WelcomeViewControllerDelegate> delegate;

    void startButtonTapped();
    void laterButtonTapped();
    // Escape skips the tutorial, as the later button does.
    bool performEscape() override;

    [[nodiscard]] QWidget* buttonView() const { return buttonView_; }
    [[nodiscard]] QPushButton* startButton() const { return startButton_; }
    [[nodiscard]] QPushButton* laterButton() const { return laterButton_; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    QWidget* buttonView_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* laterButton_ = nullptr;
};

} // namespace help_view
