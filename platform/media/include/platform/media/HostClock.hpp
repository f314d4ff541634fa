#pragma once

namespace platform::media {

// The monotonic clock that audio output and the display link share: seconds since an arbitrary fixed point.
double hostTimeNow();

} // namespace platform::media
