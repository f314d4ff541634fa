#pragma once

#include <platform/ui/Animation.hpp>
#include <platform/ui/Completion.hpp>
#include <platform/ui/Presentation.hpp>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class ViewController;
class WindowHost;
class PopoverFrame;

// One presented screen: where it shows inside the host and what it takes to take it away again.
struct PresentationRecord {
    PresentationRecord() = default;
    PresentationRecord(const PresentationRecord&) = delete;
    PresentationRecord& operator=(const PresentationRecord&) = delete;
    ~PresentationRecord();

    // The final frame of the presented view's container, in host coordinates.
    QRect finalFrame() const;
    void layout();

    ViewController* presenter = nullptr;
    std::shared_ptr<ViewController> presented;
    PresentationStyle style = PresentationStyle::fullScreen;
    QPointer<WindowHost> host;
    QPointer<QWidget> dimming;
    QPointer<QWidget> container;
    QPointer<PopoverFrame> popover;
    std::unique_ptr<QObject> outsideClickFilter;
    // Places a popover again when a view it keeps clear of moves.
    std::unique_ptr<QObject> avoidedViewsWatcher;
    // Brings the keyboard back when it would leave the presented screen for one beneath.
    std::unique_ptr<QObject> keyboardKeeper;
    // Keeps the shortcuts of the screens beneath from acting while the presented screen shows.
    std::unique_ptr<QObject> shortcutGate;
    Animation animation;
    std::shared_ptr<AnimatedTransitioning> customTransition;
    // The context a custom transition works in; it lives as long as the presentation.
    std::unique_ptr<TransitionContext> transitionContext;
    bool finishing = false;
    // Where the keyboard focus was before the presentation, to go back to after it.
    QPointer<QWidget> previousFocus;
    // Completions of the dismissal under way.
    std::vector<Completion> pendingCompletions;
};

// The view that takes the keys of a presented screen: the top screen of a stack, else the screen's own.
QWidget* keyViewOf(ViewController& presented);

// Presentation of screens inside the window host: overlays, animations and the appearance callbacks.
class Presenter {
public:
    static void present(
        ViewController& from, const std::shared_ptr<ViewController>& controller, bool animated, Completion completion);
    static void dismiss(ViewController& from, bool animated, Completion completion);
    static ViewController* presentedOf(const ViewController& controller);
    static std::optional<ArrowDirection> popoverArrowDirectionOf(const ViewController& controller);
    // The presenting screen is going away: everything it presents goes at once.
    static void tearDown(ViewController& presenter);
    // The host changed size: place every presentation anew.
    static void layoutAll(WindowHost& host);

private:
    // Ends a presentation at once: appearance callbacks, widgets, links, then the completions.
    static void finishDismissal(
        const std::shared_ptr<PresentationRecord>& record, std::vector<Completion>& completions);
};

} // namespace platform::ui
