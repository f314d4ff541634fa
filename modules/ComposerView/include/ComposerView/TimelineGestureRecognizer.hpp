#pragma once

#include <ComposerView/TimelineGestureRecognizerInfo.hpp>
#include <ComposerView/TimelineTrackOperation.hpp>

#include <ComposerViewModel/ComposerViewModel.hpp>

#include <platform/ui/GestureRecognizer.hpp>

#include <QTimer>
#include <QUuid>

#include <memory>
#include <optional>

namespace composer_view {

// Decides whether a finger resting on the timeline grabbed a layer (a move, after 0.25 s) or a node of the
// selected layer (a trim, after 0.2 s), then reports the drag. It fails when the touch hits nothing or moves
// more than 8 points before it begins. Main thread.
class TimelineGestureRecognizer : public platform::ui::GestureRecognizer {
    Q_OBJECT

public:
    static constexpr int trimDelayMs = 200;
    static constexpr int moveDelayMs = 250;
    static constexpr int pulseDelayMs = 50;
    static constexpr double allowableMovement = 8;

    explicit TimelineGestureRecognizer(bool isSimpleUIStyle, QObject* parent = nullptr);

    [[nodiscard]] bool isSimpleUIStyle() const { return isSimpleUIStyle_; }
    void setViewModel(std::weak_ptr<composer_view_model::ComposerViewModel> viewModel)
    {
        viewModel_ = std::move(viewModel);
    }

    [[nodiscard]] const std::optional<QUuid>& selectedComposedElementId() const { return selectedComposedElementId_; }
    [[nodiscard]] TimelineTrackOperation operation() const { return operation_; }
    [[nodiscard]] const std::optional<std::int64_t>& nodeIndex() const { return nodeIndex_; }
    [[nodiscard]] bool isTracking() const { return primaryTouch_.has_value(); }

    // The tracked touch's location, or infinity when none is tracked.
    [[nodiscard]] QPointF location(const QWidget* view) const override;

    // One more changed event 0.05 s from now while a drag is under way. At most one is pending: false when
    // one already is (or no drag is under way).
    bool pulse();

protected:
    void touchesBegan(const std::vector<platform::ui::Touch>& touches) override;
    void touchesMoved(const std::vector<platform::ui::Touch>& touches) override;
    void touchesEnded(const std::vector<platform::ui::Touch>& touches) override;
    void touchesCancelled(const std::vector<platform::ui::Touch>& touches) override;
    void reset() override;

private:
    [[nodiscard]] bool isTracked(const std::vector<platform::ui::Touch>& touches) const;
    void stopTracking();
    void fail();

    bool isSimpleUIStyle_;
    std::optional<platform::ui::Touch> primaryTouch_;
    QPointF startLocation_;
    std::optional<QUuid> selectedComposedElementId_;
    TimelineTrackOperation operation_ = TimelineTrackOperation::none;
    std::optional<std::int64_t> nodeIndex_;
    std::weak_ptr<composer_view_model::ComposerViewModel> viewModel_;
    QTimer beginTimer_;
    QTimer pulseTimer_;
    int pulseTouchId_ = -1;
};

// A snapshot of the recognizer for the drag's state action.
[[nodiscard]] TimelineGestureRecognizerInfo timelineGestureRecognizerInfo(TimelineGestureRecognizer& recognizer);

} // namespace composer_view
