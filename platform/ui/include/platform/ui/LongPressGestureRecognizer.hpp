#pragma once

#include <platform/ui/GestureRecognizer.hpp>

#include <QTimer>

namespace platform::ui {

// A continuous recognizer that begins when the touches have been held still long enough, reports changed
// while they move, and ends when they lift. A left click with Ctrl held begins at once.
class LongPressGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    explicit LongPressGestureRecognizer(QObject* parent = nullptr);

    int minimumPressDuration() const { return minimumPressDuration_; }
    // Milliseconds.
    void setMinimumPressDuration(int milliseconds);
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double distance) { allowableMovement_ = distance; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = std::max(1, touches); }

protected:
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void reset() override;

private:
    int minimumPressDuration_ = 500;
    double allowableMovement_ = 10.0;
    int touchesRequired_ = 1;
    QPointF start_;
    QTimer timer_;
};

} // namespace platform::ui
