#pragma once

#include <platform/testing/DisplayLock.hpp>

namespace platform::testing {

// The desktop's clipboard is one for every test program on the X server. A test that reaches it, directly or through
// a screen that copies or pastes, holds this lock for its duration. On release a clipboard this program still owns is
// emptied: no later test asks this program, busy with other work by then, for its data.
// Take it before any FocusLock: programs that took the two in different orders would wait on each other until one
// gave up.
class ClipboardLock {
public:
    ClipboardLock();
    ~ClipboardLock();
    ClipboardLock(const ClipboardLock&) = delete;
    ClipboardLock& operator=(const ClipboardLock&) = delete;

private:
    DisplayLock lock_;
};

} // namespace platform::testing
