#pragma once

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/Presentation.hpp>
#include <platform/ui/ViewController.hpp>

#include <QMargins>
#include <QPointer>

#include <memory>
#include <optional>

namespace record {

// The large buttons of the ready sheet, as flags.
enum class PreviewWelcomeButtons : int { play = 1, save = 2 };
[[nodiscard]] constexpr int operator|(PreviewWelcomeButtons a, PreviewWelcomeButtons b)
{
    return static_cast<int>(a) | static_cast<int>(b);
}

// The card over a finished preview: a header with the message and a close button, and under it Play and Save,
// spread with equal gaps. It only publishes the taps; the presenter decides what they do.
class PreviewWelcomeViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr QSize preferredSize { 300, 148 };
    static constexpr QSize buttonViewSize { 60, 80 };
    static constexpr int headerHeight = 44;

    // `buttons`: the flags of PreviewWelcomeButtons.
    PreviewWelcomeViewController(const QString& message, int buttons);
    ~PreviewWelcomeViewController() override;

    // Present when the button was asked for.
    [[nodiscard]] const std::optional<platform::reactive::Observable<platform::reactive::Unit>>& playButtonObservable() const
    {
        return playButtonObservable_;
    }
    [[nodiscard]] const std::optional<platform::reactive::Observable<platform::reactive::Unit>>& saveButtonObservable() const
    {
        return saveButtonObservable_;
    }

    // The card itself; the screen's view is the transparent area the custom presentation spreads over the window.
    [[nodiscard]] QWidget* cardView() const { return card_; }
    [[nodiscard]] platform::ui::Label* messageLabel() const { return _messageLabel; }
    [[nodiscard]] platform::ui::Button* closeButton() const { return _closeButton; }
    [[nodiscard]] QWidget* playButtonView() const { return _playButtonView; }
    [[nodiscard]] QWidget* saveButtonView() const { return _saveButtonView; }
    [[nodiscard]] platform::ui::Button* playButton() const;
    [[nodiscard]] platform::ui::Button* saveButton() const;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void layOutCard();

    platform::reactive::DisposeBag _disposeBag;
    QPointer<QWidget> card_;
    QPointer<QWidget> _headerView;
    QPointer<platform::ui::Label> _messageLabel;
    QPointer<platform::ui::Button> _closeButton;
    QPointer<QWidget> _playButtonView;
    QPointer<QWidget> _saveButtonView;
    std::optional<platform::reactive::Observable<platform::reactive::Unit>> playButtonObservable_;
    std::optional<platform::reactive::Observable<platform::reactive::Unit>> saveButtonObservable_;
};

// Places the ready sheet as a rounded card a quarter of the way down the safe area, with nothing dimmed around it;
// a click outside the card's buttons or a downward swipe dismisses it.
class WelcomeViewPresentationController {
public:
    static constexpr int cornerRadius = 10;

    // x = (W - w) / 2, y = T + (H - T - B) / 4 - h / 2 for a card of `size` in a container of `containerSize`
    // with top and bottom safe-area insets T and B.
    [[nodiscard]] static QRect frameOfPresentedView(QSize containerSize, const QMargins& safeArea, QSize size);
};

// The transition of the ready sheet: custom, cross-dissolving.
class WelcomeViewTransitioningDelegate : public platform::ui::TransitioningDelegate {
public:
    std::shared_ptr<platform::ui::AnimatedTransitioning> animationControllerForPresented(
        platform::ui::ViewController& presented, platform::ui::ViewController& presenting) override;
    std::shared_ptr<platform::ui::AnimatedTransitioning> animationControllerForDismissed(
        platform::ui::ViewController& dismissed) override;
};

} // namespace record
