#pragma once

#include <platform/ui/Animation.hpp>
#include <platform/ui/ViewController.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QToolButton;

namespace platform::ui {

// A stack of screens of which the top one shows, under an optional bar with its title and a back button.
// Pushing slides the new screen in from the trailing edge, popping slides the top one out. A transition
// started while another runs completes the running one first.
class NavigationController : public ViewController {
    Q_OBJECT

public:
    enum class Operation { push, pop };
    using TransitionProvider = std::function<std::shared_ptr<AnimatedTransitioning>(
        Operation operation, ViewController& from, ViewController& to)>;

    static constexpr int barHeight = 44;

    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // Nothing when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    // Replaces the stack; the new top shows (animated like a push when it is new, like a pop when it was
    // already in the stack).
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden);
    // Custom animations of pushes and pops; nothing or an empty answer means the standard slide.
    void setTransitionProvider(TransitionProvider provider) { transitionProvider_ = std::move(provider); }

    QToolButton* backButton() const { return backButton_; }
    QLabel* titleLabel() const { return titleLabel_; }
    // Shows the top screen's title and the back button when there is somewhere to go back to.
    void updateNavigationBar();
    // The top screen answers.
    bool performEscape() override;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool forwardsAppearanceToChildren() const override { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
        Operation operation, bool animated, std::vector<std::shared_ptr<ViewController>> leaving);
    void finishRunningTransition();
    QRect contentRect() const;

    std::vector<std::shared_ptr<ViewController>> stack_;
    QWidget* bar_ = nullptr;
    QWidget* content_ = nullptr;
    QToolButton* backButton_ = nullptr;
    QWidget* leadingItems_ = nullptr;
    QWidget* trailingItems_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    bool barHidden_ = false;
    TransitionProvider transitionProvider_;
    Animation running_;
    std::function<void()> finishRunning_;
    // The context of the custom transition under way, valid until the next transition.
    std::unique_ptr<TransitionContext> runningContext_;
    std::uint64_t transitionSerial_ = 0;
};

} // namespace platform::ui
