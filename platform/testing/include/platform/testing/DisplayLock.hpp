#pragma once

#include <QString>

#include <chrono>
#include <memory>

namespace platform::testing {

// Something every test program on one X server shares, taken in turns: a file lock per display and name, held
// while this lives. Test runs on other displays (a private Xvfb each) do not compete for it.
// A program that holds it may be standing still (waiting on a dialog nobody answers), so the wait is bounded: past
// `patience` the constructor throws a std::runtime_error that names the lock, which fails the test that wanted it
// and lets go of the locks it already held as it unwinds.
class DisplayLock {
public:
    static constexpr std::chrono::seconds defaultPatience { 240 };

    explicit DisplayLock(const QString& name, std::chrono::milliseconds patience = defaultPatience);
    ~DisplayLock();
    DisplayLock(const DisplayLock&) = delete;
    DisplayLock& operator=(const DisplayLock&) = delete;

    // The lock's file, in the run's shared temporary folder.
    [[nodiscard]] static QString lockPath(const QString& name);

private:
    struct Claim;
    std::shared_ptr<Claim> claim_;
};

} // namespace platform::testing
