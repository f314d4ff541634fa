#include <ComposerView/ShortTapGestureRecognizer.hpp>

namespace composer_view {

using platform::ui::GestureState;

ShortTapGestureRecognizer::ShortTapGestureRecognizer(QObject* parent, std::chrono::milliseconds delay)
    : TapGestureRecognizer(parent)
{
    failureTimer_.setSingleShot(true);
    failureTimer_.setInterval(delay);
    connect(&failureTimer_, &QTimer::timeout, this, [this] {
        if (state() == GestureState::possible) {
            setState(GestureState::failed);
        }
    });
}

void ShortTapGestureRecognizer::touchesBegan(const std::vector<platform::ui::Touch>& touches)
{
    TapGestureRecognizer::touchesBegan(touches);
    failureTimer_.start();
}

void ShortTapGestureRecognizer::reset()
{
    TapGestureRecognizer::reset();
    failureTimer_.stop();
}

} // namespace composer_view
