#pragma once

#include <QCoreApplication>

#include <memory>

// One T made on first use and let go while the application object still exists (a GL context with it).
template <typename T> T& sharedUntilAppQuits()
{
    static std::unique_ptr<T> shared;
    if (!shared) {
        shared = std::make_unique<T>();
        qAddPostRoutine([] { shared.reset(); });
    }
    return *shared;
}
