#pragma once

#include <platform/ui/GestureRecognizer.hpp>

#include <QTimer>

namespace platform::ui {

// A discrete recognizer of one or more taps with a number of fingers. It fails when a touch moves more than
// the allowable movement, when too many fingers touch, or when the next tap does not come in time.
class TapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT

public:
    static constexpr double allowableMovement = 10.0;
    static constexpr double allowableTapDistance = 45.0;
    static constexpr int defaultMaximumTapInterval = 350;

    explicit TapGestureRecognizer(QObject* parent = nullptr);

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = std::max(1, taps); }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = std::max(1, touches); }
    // How long, in milliseconds, the next tap of a multiple tap may take to come.
    int maximumTapInterval() const { return nextTapTimer_.interval(); }
    void setMaximumTapInterval(int milliseconds) { nextTapTimer_.setInterval(std::max(1, milliseconds)); }

protected:
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void reset() override;
    // A recognizer that failed (its next tap came too late) waits for nothing more.
    bool isAwaitingMoreTouches() const override
    {
        return state() == GestureState::possible && taps_ > 0 && taps_ < tapsRequired_;
    }

private:
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int taps_ = 0;
    int mostTouches_ = 0;
    QPointF firstTapPosition_;
    std::vector<Touch> tapStarts_;
    QTimer nextTapTimer_;
};

} // namespace platform::ui
