#pragma once

#include <platform/ui/GestureRecognizer.hpp>

#include <limits>

namespace platform::ui {

// A continuous recognizer of dragging fingers (or the mouse, or the middle mouse button). It begins once
// the touches have moved a little, reports the translation of their centroid, and ends when they lift.
class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    static constexpr double hysteresis = 10.0;

    explicit PanGestureRecognizer(QObject* parent = nullptr);

    int minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(int touches) { minimumTouches_ = std::max(1, touches); }
    int maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(int touches) { maximumTouches_ = std::max(1, touches); }

    // Since the gesture began, in the coordinates of the given view (global when none).
    QPointF translation(const QWidget* view) const;
    void setTranslation(const QPointF& translation, const QWidget* view);
    // Points per second.
    QPointF velocity(const QWidget* view) const;

protected:
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void reset() override;
    bool acceptsTouch(const Touch& touch) const override;

private:
    bool isMiddleButtonPan() const;
    void rebase();
    QPointF centroid() const;

    int minimumTouches_ = 1;
    int maximumTouches_ = std::numeric_limits<int>::max();
    // The centroid counted as the start, moved whenever fingers come or go so that translation does not jump.
    QPointF origin_;
    QPointF lastCentroid_;
    double lastTime_ = 0.0;
    QPointF velocity_;
};

} // namespace platform::ui
