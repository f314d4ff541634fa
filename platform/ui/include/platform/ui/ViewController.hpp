#pragma once

#include <platform/ui/Presentation.hpp>
#include <platform/ui/Traits.hpp>

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class NavigationController;
class WindowHost;
struct PresentationRecord;

// A screen: a widget made on first use, the appear/disappear life cycle, child screens, traits and
// presentation of other screens. Screens are shared objects (make them with std::make_shared); a parent
// keeps its children, a presenter the screen it presents, a navigation controller its stack.
//
// Life cycle: viewDidLoad once, when the view is first asked for; then viewWillAppear, viewDidAppear,
// viewWillDisappear, viewDidDisappear, each at most once per appearance and always in that order.
class ViewController : public QObject, public std::enable_shared_from_this<ViewController> {
    Q_OBJECT

public:
    enum class AppearanceState { disappeared, appearing, appeared, disappearing };

    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The screen's widget, made (loadView, then viewDidLoad) on first use.
    QWidget* view();
    bool isViewLoaded() const { return !view_.isNull(); }

    QString title() const { return title_; }
    void setTitle(const QString& title);

    AppearanceState appearanceState() const { return appearanceState_; }
    // Containers call these around showing or hiding the screen; repeated calls in the same direction do
    // nothing, so each callback runs once per appearance. Children whose views are in the hierarchy and not
    // hidden follow, unless the screen forwards appearance itself.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Child screens.
    ViewController* parentViewController() const { return parent_; }
    const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
    // Adds the child (taking it from a former parent); willMoveToParent runs first. Placing the child's
    // view is the caller's part.
    void addChild(const std::shared_ptr<ViewController>& child);
    // Takes the screen from its parent; didMoveToParent(nullptr) runs after. The view stays where it is.
    void removeFromParent();
    // Adds the child, puts its view into `container` (into its layout when it has one, else filling it) and
    // lets it appear when this screen is on screen.
    void embedChild(const std::shared_ptr<ViewController>& child, QWidget* container);
    // The reverse of embedChild: the child disappears, its view leaves the container, the child its parent.
    void unembedFromParent();

    NavigationController* navigationController() const;

    // Controls a navigation bar shows while this screen is on top: leading ones after the back button,
    // trailing ones at the far end, the first outermost. The screen keeps them and deletes them with itself.
    void setNavigationBarItems(std::vector<QWidget*> leading, std::vector<QWidget*> trailing);
    const std::vector<QPointer<QWidget>>& leadingBarItems() const { return leadingBarItems_; }
    const std::vector<QPointer<QWidget>>& trailingBarItems() const { return trailingBarItems_; }

    // The size the screen would like when shown in a popover, a sheet or a panel.
    QSize preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(const QSize& size);

    TraitCollection traitCollection() const { return traits_; }
    // Sets the traits of this screen, its children, the screen it presents and (for containers) the screens
    // they hold; traitCollectionDidChange runs where they changed.
    void applyTraitCollection(const TraitCollection& traits);

    // Presentation, always inside the window that holds this screen. Presenting while this screen already
    // presents one presents from the topmost presented screen instead.
    void present(
        const std::shared_ptr<ViewController>& controller, bool animated, std::function<void()> completion = {});
    // Dismisses the screen this one presents (with everything it presents in turn), or, when it presents
    // none, this screen itself. The completion always runs once, also when there is nothing to dismiss.
    void dismiss(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const;
    ViewController* presentingViewController() const { return presenting_; }
    // The side the arrow points to when this screen, or the container that holds it, shows in a popover with
    // an arrow; none otherwise (also when a popover was adapted to another style).
    std::optional<ArrowDirection> popoverArrowDirection() const;

    PresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(PresentationStyle style) { modalPresentationStyle_ = style; }
    PopoverOptions& popoverOptions() { return popoverOptions_; }
    const PopoverOptions& popoverOptions() const { return popoverOptions_; }
    std::shared_ptr<TransitioningDelegate> transitioningDelegate() const { return transitioningDelegate_; }
    void setTransitioningDelegate(std::shared_ptr<TransitioningDelegate> delegate)
    {
        transitioningDelegate_ = std::move(delegate);
    }

    // The host of the window this screen's view is in, if any.
    WindowHost* windowHost() const;

    // Escape was pressed in this presented screen and nothing inside took it. True: the screen answered it (closed
    // its own way, or stays on purpose). The default answers false, and a presented sheet is then dismissed.
    virtual bool performEscape() { return false; }

signals:
    void preferredContentSizeChanged(QSize size);

protected:
    // Makes the root widget; the default is a plain widget.
    virtual std::unique_ptr<QWidget> loadView();
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool /*animated*/) { }
    virtual void viewDidAppear(bool /*animated*/) { }
    virtual void viewWillDisappear(bool /*animated*/) { }
    virtual void viewDidDisappear(bool /*animated*/) { }
    virtual void willMoveToParent(ViewController* /*parent*/) { }
    virtual void didMoveToParent(ViewController* /*parent*/) { }
    virtual void traitCollectionDidChange(const TraitCollection& /*previous*/) { }
    // A child asked for another preferred size.
    virtual void preferredContentSizeDidChange(ViewController& /*child*/) { }
    // Containers that show and hide their children themselves answer false.
    virtual bool forwardsAppearanceToChildren() const { return true; }
    // Screens a container holds beyond its children (none by default), for trait updates.
    virtual std::vector<ViewController*> heldControllers() const { return {}; }

private:
    friend class WindowHost;
    friend struct PresentationRecord;
    friend class Presenter;

    void forwardAppearance(bool appearing, bool animated);
    void forwardAppearanceEnd();

    QPointer<QWidget> view_;
    // Set when the view starts being destroyed (a widget says so before it deletes its children): a controller
    // released from within that destruction leaves the view to it instead of deleting it a second time.
    bool viewBeingDestroyed_ = false;
    QString title_;
    AppearanceState appearanceState_ = AppearanceState::disappeared;
    bool appearanceAnimated_ = false;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    QSize preferredContentSize_;
    TraitCollection traits_;
    PresentationStyle modalPresentationStyle_ = PresentationStyle::pageSheet;
    PopoverOptions popoverOptions_;
    std::shared_ptr<TransitioningDelegate> transitioningDelegate_;
    std::vector<QPointer<QWidget>> leadingBarItems_;
    std::vector<QPointer<QWidget>> trailingBarItems_;
    // What this screen presents, and the screen presenting this one.
    std::shared_ptr<PresentationRecord> presentation_;
    ViewController* presenting_ = nullptr;
};

} // namespace platform::ui
