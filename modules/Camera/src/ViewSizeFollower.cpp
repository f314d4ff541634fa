#include "Camera/ViewSizeFollower.hpp"

#include "Camera/Camera.hpp"

namespace camera {

void ViewSizeFollower::follow(Camera& camera, std::function<void()> redraw)
{
    camera.updateVideoOrientation();
    if (!camera.isRunning() || *isAwaitingCaptureSize_) {
        return;
    }
    *isAwaitingCaptureSize_ = true;
    camera.awaitCaptureSize().then([awaiting = isAwaitingCaptureSize_, redraw = std::move(redraw)] {
        *awaiting = false;
        redraw();
    });
}

} // namespace camera
