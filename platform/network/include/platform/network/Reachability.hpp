#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace platform::network {

// How the machine reaches the internet now.
enum class Connection { none, wifi, cellular, other };

// The source of reachability facts; the standard one is the system's network information, tests give
// their own.
class ReachabilitySource {
public:
    virtual ~ReachabilitySource() = default;
    [[nodiscard]] virtual Connection current() const = 0;
    // Calls `changed` on the GUI thread whenever the connection changes.
    virtual void observe(std::function<void()> changed) = 0;
};

// Watches the general internet route and reports it on the GUI thread: once when started and again on every
// change. Made only where the system can tell (make() answers nothing without a backend).
class Reachability {
public:
    explicit Reachability(std::unique_ptr<ReachabilitySource> source);
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    // A monitor over the system's network information, or nothing when no backend can report reachability.
    [[nodiscard]] static std::unique_ptr<Reachability> make();

    [[nodiscard]] Connection connection() const;

    // Both are called with the monitor's state; the same function may serve both.
    std::function<void(const Reachability&)> whenReachable;
    std::function<void(const Reachability&)> whenUnreachable;

    // Reports the current state at once (on the GUI thread) and each change after it.
    void startNotifier();
    void stopNotifier();

private:
    void report();

    std::unique_ptr<ReachabilitySource> source_;
    std::shared_ptr<bool> running_;
};

} // namespace platform::network
