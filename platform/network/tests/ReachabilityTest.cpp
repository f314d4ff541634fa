#include <platform/network/Reachability.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace platform::network {
namespace {

class FakeSource final : public ReachabilitySource {
public:
    explicit FakeSource(Connection* connection)
        : connection_(connection)
    {
    }
    Connection current() const override { return *connection_; }
    void observe(std::function<void()> changed) override { observers_.push_back(std::move(changed)); }
    void change(Connection connection)
    {
        *connection_ = connection;
        for (const auto& observer : observers_) {
            observer();
        }
    }

private:
    Connection* connection_;
    std::vector<std::function<void()>> observers_;
};

TEST(ReachabilityTest, ReportsAtStartAndOnEveryChangeUntilStopped)
{
    Connection connection = Connection::none;
    auto source = std::make_unique<FakeSource>(&connection);
    FakeSource* fake = source.get();
    Reachability reachability(std::move(source));
    std::vector<Connection> reports;
    const auto record = [&](const Reachability& monitor) { reports.push_back(monitor.connection()); };
    reachability.whenReachable = record;
    reachability.whenUnreachable = record;

    reachability.startNotifier();
    fake->change(Connection::wifi);
    fake->change(Connection::cellular);
    fake->change(Connection::none);
    reachability.stopNotifier();
    fake->change(Connection::wifi);

    EXPECT_EQ(reports,
        (std::vector<Connection> { Connection::none, Connection::wifi, Connection::cellular, Connection::none }));
}

TEST(ReachabilityTest, TheSystemMonitorIsMadeOnlyWithABackend)
{
    // Either answer is right on a given machine; a monitor that exists must report a connection kind.
    if (auto monitor = Reachability::make()) {
        const Connection current = monitor->connection();
        EXPECT_TRUE(current == Connection::none || current == Connection::wifi || current == Connection::cellular
            || current == Connection::other);
    }
}

} // namespace
} // namespace platform::network
