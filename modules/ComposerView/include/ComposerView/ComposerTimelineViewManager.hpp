#pragma once

#include <ComposerView/TimelineLayout.hpp>
#include <ComposerView/TimelineViewController.hpp>

#include <ComposerViewModel/ComposerViewModel.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/GestureRecognizer.hpp>

#include <QObject>
#include <QPointF>
#include <QUuid>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace composer_view {

class ProjectLockManager;

// The detent haptic. The desktop has no haptics: the calls only count, so that tests can observe them.
class ImpactFeedbackGenerator {
public:
    void impactOccurred() { ++impactCount; }
    void prepare() { ++prepareCount; }

    int impactCount = 0;
    int prepareCount = 0;
};

// The scratch state of a scroll of the timeline.
struct TimelineScrollScratchState {
    bool isAtDetent = false;
    // Points between the scroll position and the nearest node at the previous step; infinity without one.
    double prevDetentDist = std::numeric_limits<double>::infinity();
    std::shared_ptr<ImpactFeedbackGenerator> feedbackGenerator;

    [[nodiscard]] static TimelineScrollScratchState make(const model::CompositionDocument& document);
};

// Where the timeline's height lives (the editor's layout) and how high the screen is.
struct TimelineHeight {
    std::function<double()> get;
    std::function<void(double)> set;
    std::function<double()> screenHeight;
};

// Binds the timeline to the editor's view model: scrolling moves the playhead (held at the selected layer's
// motion nodes while the finger is down), taps select layers or toggle their tools, holds and drags move and
// trim layers; every published state refreshes the timeline by its last mutation. In the advanced style it
// also owns the timeline's height (the resize handle and the one-row toggle).
class ComposerTimelineViewManager final : public QObject {
    Q_OBJECT

public:
    using ViewModel = composer_view_model::ComposerViewModel;
    using StateAction = composer_view_model::ComposerStateAction;
    using State = composer_view_model::ComposerState;

    static constexpr double detentHalfWidth = 14.4;
    static constexpr double detentPrepareDistance = 72;
    static constexpr double snapHalfWidth = 36;
    static constexpr double handleSnapHeight = 57;
    static constexpr double expandedHandleHeight = 229;

    ComposerTimelineViewManager(std::shared_ptr<TimelineViewController> timelineViewController,
        TimelineHeight timelineHeight, bool isSimpleUIStyle);
    ~ComposerTimelineViewManager() override;

    // Once; a second time or none stops the program.
    void setViewModel(const std::shared_ptr<ViewModel>& viewModel);
    void setProjectLockManager(std::shared_ptr<ProjectLockManager> manager) { projectLockManager_ = std::move(manager); }
    std::function<void()> toggleComposedElementTools;
    std::function<void()> hideComposedElementTools;

    // Scrolling, taps and timeline drags, in that order.
    [[nodiscard]] const std::vector<platform::reactive::Observable<StateAction>>& stateObservables() const
    {
        return stateObservables_;
    }

    [[nodiscard]] bool isSingleLayerMode() const { return isSingleLayerMode_; }
    [[nodiscard]] double detentOffset() const { return detentOffset_; }

    void toggleSingleLayerMode();
    // The resize handle's pan, with the touch's y in window coordinates.
    void handleCursorHandlePan(platform::ui::GestureState state, double windowY);

    // The steps behind the streams, reachable for the tests.
    [[nodiscard]] std::optional<State> applyScroll(const State& state, double contentOffsetX);
    [[nodiscard]] std::optional<State> applyTap(const State& state, const QPointF& location) const;
    [[nodiscard]] QPointF adjustedScrollTarget(const QPointF& target) const;
    void releaseDetent();
    void handleState(const State& state);

private:
    [[nodiscard]] TimelineLayout layoutFor(const model::CompositionDocument& document, const TimelineState* drag) const;
    [[nodiscard]] double maximumHeight() const;
    void onScrollEvent(const platform::ui::ScrollEvent& event);
    void syncBackgroundToScroll();
    // The tiles of a PDF layer whose starting page changed (a page turned at its start, or undone) are made again.
    void refreshTurnedPdfThumbnails(const model::CompositionDocument& document);
    void scrollingAnimationEnded();
    void setVerticalOffset(double offset, double height);
    void pulse();
    [[nodiscard]] bool acceptsTimelineGesture(platform::ui::GestureState state) const;

    std::shared_ptr<TimelineViewController> timelineViewController_;
    TimelineHeight timelineHeight_;
    bool isSimpleUIStyle_;
    bool isSingleLayerMode_;
    double detentOffset_ = 0;
    double cursorHandleDelta_ = 0;
    double cursorHandleStartOffset_ = 0;
    double cursorHandleStartPercent_ = 0;
    double cursorHandleOffset0_ = 0;
    double cursorHandleOffset1_ = 0;
    double cursorHandlePrevHeight_ = 0;
    std::optional<double> previousScrollX_;
    // Each PDF element's starting page, as its tiles were last asked to show it.
    std::map<QUuid, std::int64_t> pdfThumbnailPages_;
    std::shared_ptr<ProjectLockManager> projectLockManager_;
    std::weak_ptr<ViewModel> viewModel_;
    bool hasViewModel_ = false;
    platform::reactive::PublishSubject<StateAction> scrollActions_;
    platform::reactive::PublishSubject<StateAction> tapActions_;
    platform::reactive::PublishSubject<StateAction> gestureActions_;
    std::vector<platform::reactive::Observable<StateAction>> stateObservables_;
    std::vector<platform::reactive::Disposable> subscriptions_;
};

} // namespace composer_view
