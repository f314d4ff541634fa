#pragma once

#include <platform/ui/GestureRecognizer.hpp>

namespace platform::ui {

// A discrete recognizer of a quick stroke in one of the permitted directions: recognized once the touches
// have gone far enough that way while staying close to the line; failed when they turn aside or lift early.
class SwipeGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    enum Direction { right = 1, left = 2, up = 4, down = 8 };
    static constexpr double minimumDistance = 50.0;

    explicit SwipeGestureRecognizer(QObject* parent = nullptr);

    int direction() const { return direction_; }
    // A bit set of Direction values.
    void setDirection(int direction) { direction_ = direction; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = std::max(1, touches); }

protected:
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;

private:
    int direction_ = right;
    int touchesRequired_ = 1;
    QPointF start_;
};

} // namespace platform::ui
