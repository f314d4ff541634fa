#pragma once

#include <functional>
#include <memory>

namespace camera {

class Camera;

// Follows a new size of a screen showing the camera as the device's turn it stands for on a tablet: the camera
// reorients (focus and exposure go back to continuous at the centre) and, once its next frame has told the
// capture size, `redraw` runs on the main queue. A run of sizes waits for one frame; a stopped camera keeps its
// size and nothing is redrawn. Main thread only.
class ViewSizeFollower {
public:
    void follow(Camera& camera, std::function<void()> redraw);

private:
    // Shared with the pending wait, which may end after the follower's screen has gone.
    std::shared_ptr<bool> isAwaitingCaptureSize_ = std::make_shared<bool>(false);
};

} // namespace camera
