#pragma once

#include <HelpView/FloatingViewPosition.hpp>

#include <platform/ui/Animation.hpp>
#include <platform/ui/GestureRecognizer.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QLabel;

namespace platform::ui {
class Button;
}

namespace platform::web {
class WebView;
}

namespace help_view {

class FloatingCardView;

// The floating tutorial player: a card with the tutorial's page under a title bar, kept in its host's window
// above every screen. It docks beside the host screen's reference view, floats anywhere in the window or
// shrinks into a corner showing the tutorial's picture; the mouse drags it by its title bar. One player
// exists at a time. Main thread.
class FloatingViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr int fadeMilliseconds = 250;
    static constexpr int layoutMilliseconds = 350;
    // The script every page of the player runs once loaded: videos play at 0.6 speed, a click opens one in
    // full screen and a video that pauses outside full screen plays on.
    static const QString videoScript;

    FloatingViewController();
    ~FloatingViewController() override;

    // The player on show, or none.
    [[nodiscard]] static std::shared_ptr<FloatingViewController> current();
    // Shows the tutorial in the player, making one when there is none. With a reference view the player goes
    // into its window at once; without one it waits for a host screen to set its reference view.
    static void show(const QString& tutorialId, const QString& title, const QUrl& pageURL, const QUrl& imageURL,
        const FloatingViewPosition& position, QWidget* referenceView);
    // Shows the tutorial list's onboarding tutorial when it has one with a page.
    static void showOnboardingTutorial(QWidget* referenceView);
    [[nodiscard]] static bool isOnboardingTutorialShown();

    [[nodiscard]] QWidget* referenceView() const { return referenceView_.data(); }
    // A host screen attaches the player to one of its views when it has appeared and detaches it (none)
    // when it is about to disappear; detached, the card stays where it is.
    void setReferenceView(QWidget* view);

    // Fades the card out, then removes it and ends the player.
    void close();
    void bringToFront();

    // Placement.
    [[nodiscard]] bool minimize();
    void restore();
    void togglePin();
    void keepInsideSafeArea();
    void updateLayout();

    [[nodiscard]] const FloatingViewPosition& position() const { return position_; }
    [[nodiscard]] const FloatingViewPosition& maximizedPosition() const { return maximizedPosition_; }
    [[nodiscard]] std::optional<QString> tutorialId() const { return tutorialId_; }
    // The content's opacity as the player sets it: 0 while minimised, else 1.
    [[nodiscard]] double contentOpacity() const { return contentOpacity_; }
    [[nodiscard]] FloatingCardView& card();
    [[nodiscard]] platform::web::WebView& webView();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Private;
    void presentIn(QWidget* referenceView);
    void relayout(bool animated, int milliseconds = layoutMilliseconds);
    void pinAtCurrentFrame();
    void setContentOpacity(double opacity, bool animated);
    void handlePan(const platform::ui::GestureRecognizer& recognizer, platform::ui::GestureState state);
    void updatePinImage();
    void watch(QWidget* widget);

    std::unique_ptr<Private> d_;
    bool keepCorner_ = false;
    FloatingViewPosition maximizedPosition_ = FloatingViewPosition::dockedRight();
    QPointF panOffset_;
    FloatingViewPosition position_ = FloatingViewPosition::dockedRight();
    QPointer<QWidget> referenceView_;
    std::optional<QString> tutorialId_;
    double undockedHeight_ = 0;
    double contentOpacity_ = 1;
};

} // namespace help_view
