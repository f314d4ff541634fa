#pragma once

#include <platform/ui/GestureRecognizer.hpp>

#include <optional>
#include <vector>

namespace common {

// The one-finger (or pen) stroke of the drawing and mask tools. The stroke begins once its primary touch
// has moved `minimumDistance` from where it went down (at once when that is 0); the points passed on the way
// are kept as `extraPoints`. A second touch during a stroke toggles `isAltMode`; at a desk Shift stands for that
// finger: a press or release of Shift toggles it, and a stroke begun with Shift held starts with it on.
class StrokeGestureRecognizer : public platform::ui::GestureRecognizer {
    Q_OBJECT

public:
    static constexpr double defaultMinimumDistance = 8.0;

    explicit StrokeGestureRecognizer(QObject* parent = nullptr);

    double minimumDistance() const { return minimumDistance_; }
    void setMinimumDistance(double distance) { minimumDistance_ = distance; }

    // In the recognizer's view.
    QPointF startPoint() const { return startPoint_; }
    const std::vector<QPointF>& extraPoints() const { return extraPoints_; }
    bool isAltMode() const { return altMode_; }

    // The primary touch's location in the given view; (0, 0) when there is no primary touch.
    QPointF primaryTouchLocation(const QWidget* view) const;
    // The primary touch when it comes from a pen; nothing for a finger, the mouse or no touch.
    std::optional<platform::ui::Touch> primaryTouchType() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void touchesBegan(const std::vector<platform::ui::Touch>& touches) override;
    void touchesMoved(const std::vector<platform::ui::Touch>& touches) override;
    void touchesEnded(const std::vector<platform::ui::Touch>& touches) override;
    void touchesCancelled(const std::vector<platform::ui::Touch>& touches) override;
    void reset() override;

private:
    const platform::ui::Touch* primaryTouch() const;
    static bool contains(const std::vector<platform::ui::Touch>& touches, int id);

    double minimumDistance_ = defaultMinimumDistance;
    std::optional<int> primaryId_;
    std::optional<int> secondaryId_;
    QPointF startPoint_;
    std::vector<QPointF> extraPoints_;
    bool altMode_ = false;
    bool shiftDown_ = false;
};

} // namespace common
