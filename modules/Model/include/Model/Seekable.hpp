#pragma once

#include <platform/async/Promise.hpp>

namespace model {

// Time-based content that can be positioned (a composition, the video worker).
class Seekable {
public:
    virtual ~Seekable() = default;

    // Starts a seek and returns at once; completion is not reported.
    virtual void seek(double position, double tolerance) = 0;
    // Fulfilled when the seek has finished.
    virtual platform::async::Promise<void> seekAsync(double position, double tolerance) = 0;
};

} // namespace model
