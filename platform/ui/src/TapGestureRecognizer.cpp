#include <platform/ui/TapGestureRecognizer.hpp>

#include <QLineF>

#include <algorithm>

namespace platform::ui {

TapGestureRecognizer::TapGestureRecognizer(QObject* parent)
    : GestureRecognizer(parent)
{
    nextTapTimer_.setSingleShot(true);
    nextTapTimer_.setInterval(defaultMaximumTapInterval);
    connect(&nextTapTimer_, &QTimer::timeout, this, [this] { setState(GestureState::failed); });
}

void TapGestureRecognizer::touchesBegan(const std::vector<Touch>& touches)
{
    nextTapTimer_.stop();
    for (const Touch& touch : touches) {
        tapStarts_.push_back(touch);
        if (taps_ > 0 && QLineF(touch.globalPosition, firstTapPosition_).length() > allowableTapDistance) {
            setState(GestureState::failed);
            return;
        }
    }
    if (taps_ == 0 && tapStarts_.size() == touches.size()) {
        firstTapPosition_ = touches.front().globalPosition;
    }
    mostTouches_ = std::max(mostTouches_, numberOfTouches());
    if (mostTouches_ > touchesRequired_) {
        setState(GestureState::failed);
    }
}

void TapGestureRecognizer::touchesMoved(const std::vector<Touch>& touches)
{
    for (const Touch& touch : touches) {
        const auto start = std::find_if(
            tapStarts_.begin(), tapStarts_.end(), [&](const Touch& held) { return held.id == touch.id; });
        if (start != tapStarts_.end()
            && QLineF(start->globalPosition, touch.globalPosition).length() > allowableMovement) {
            setState(GestureState::failed);
            return;
        }
    }
}

void TapGestureRecognizer::touchesEnded(const std::vector<Touch>& touches)
{
    if (static_cast<int>(touches.size()) < numberOfTouches()) {
        // Some fingers are still down: the tap ends with the last one.
        return;
    }
    if (mostTouches_ != touchesRequired_) {
        setState(GestureState::failed);
        return;
    }
    ++taps_;
    mostTouches_ = 0;
    tapStarts_.clear();
    if (taps_ >= tapsRequired_) {
        setState(GestureState::ended);
    } else {
        nextTapTimer_.start();
    }
}

void TapGestureRecognizer::reset()
{
    nextTapTimer_.stop();
    taps_ = 0;
    mostTouches_ = 0;
    tapStarts_.clear();
}

} // namespace platform::ui
