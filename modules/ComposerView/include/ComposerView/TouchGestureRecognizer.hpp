#pragma once

#include <ComposerView/TouchEvent.hpp>

#include <platform/ui/GestureRecognizer.hpp>

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace composer_view {

// Records the raw touches of one gesture as TouchEvent snapshots until its client takes them. A finger that goes
// down alone while a gesture runs waits 0.15 s: lifted by then it counts as a tap of an extra finger, otherwise
// it joins the gesture. Main thread.
class TouchGestureRecognizer : public platform::ui::GestureRecognizer {
    Q_OBJECT

public:
    using Scheduler = std::function<void(std::chrono::milliseconds, std::function<void()>)>;
    static constexpr std::chrono::milliseconds pendingDelay { 150 };

    // `scheduler` runs the promotion of a waiting finger later; by default on the main queue.
    explicit TouchGestureRecognizer(QObject* parent = nullptr, Scheduler scheduler = {});

    // The recorded events, oldest first; the list is empty afterwards.
    [[nodiscard]] std::vector<TouchEvent> takeTouchEvents();

    // Records a tap of an extra finger without one (the desktop's Shift key during a gesture).
    void recordExtraTap(double timestamp);

protected:
    void touchesBegan(const std::vector<platform::ui::Touch>& touches) override;
    void touchesMoved(const std::vector<platform::ui::Touch>& touches) override;
    void touchesEnded(const std::vector<platform::ui::Touch>& touches) override;
    void touchesCancelled(const std::vector<platform::ui::Touch>& touches) override;
    void reset() override;

private:
    void ended(const std::vector<platform::ui::Touch>& touches, TouchEventType type);
    void promote(int touchId);
    void record(TouchEventType type, bool touchSetChanged, std::optional<TouchEventGesture> gesture);
    void remember(const std::vector<platform::ui::Touch>& touches);
    [[nodiscard]] bool isPending(int touchId) const;

    std::recursive_mutex mutex_;
    Scheduler scheduler_;
    // Active fingers in the order they joined; their latest touch.
    std::vector<platform::ui::Touch> activeTouches_;
    std::vector<platform::ui::Touch> pendingTouches_;
    std::vector<TouchEvent> touchEvents_;
    double lastTimestamp_ = 0;
};

} // namespace composer_view
