#pragma once

namespace project_view {

// One user scroll step of the project scrubber: the tick under the cursor (0 to the duration) and whether the
// user is still scrolling (false once a drag or a fling has ended).
struct ScrubPair {
    double tick = 0;
    bool isScrolling = false;

    bool operator==(const ScrubPair&) const = default;
};

} // namespace project_view
