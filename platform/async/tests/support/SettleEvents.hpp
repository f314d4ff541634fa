#pragma once

#include <platform/async/MainQueue.hpp>

#include <QCoreApplication>

namespace platform::async::testing {

// Lets what a screen has posted happen: a few rounds of Qt's events and of the main queue, as work posted on one
// may post more on the other.
inline void settleEvents()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents();
        MainQueue::drain();
    }
}

} // namespace platform::async::testing
