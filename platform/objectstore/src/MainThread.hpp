#pragma once

#include <platform/async/MainQueue.hpp>

#include <QtGlobal>

namespace platform::objectstore::detail {

// Stores are used on the main thread only.
inline void assertMainThread()
{
    Q_ASSERT_X(platform::async::MainQueue::isCurrent(), "objectstore", "object store used off the main thread");
}

} // namespace platform::objectstore::detail
