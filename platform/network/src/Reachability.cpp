#include <platform/network/Reachability.hpp>

#include <QNetworkInformation>

namespace platform::network {
namespace {

class SystemSource final : public ReachabilitySource {
public:
    explicit SystemSource(QNetworkInformation* information)
        : information_(information)
    {
    }

    Connection current() const override
    {
        if (information_->reachability() != QNetworkInformation::Reachability::Online) {
            return Connection::none;
        }
        switch (information_->transportMedium()) {
        case QNetworkInformation::TransportMedium::WiFi:
            return Connection::wifi;
        case QNetworkInformation::TransportMedium::Cellular:
            return Connection::cellular;
        default:
            return Connection::other;
        }
    }

    void observe(std::function<void()> changed) override
    {
        QObject::connect(
            information_, &QNetworkInformation::reachabilityChanged, information_, [changed] { changed(); });
        QObject::connect(
            information_, &QNetworkInformation::transportMediumChanged, information_, [changed] { changed(); });
    }

private:
    QNetworkInformation* information_;
};

} // namespace

Reachability::Reachability(std::unique_ptr<ReachabilitySource> source)
    : source_(std::move(source))
{
}

Reachability::~Reachability()
{
    stopNotifier();
}

std::unique_ptr<Reachability> Reachability::make()
{
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        return nullptr;
    }
    auto* information = QNetworkInformation::instance();
    if (information == nullptr) {
        return nullptr;
    }
    return std::make_unique<Reachability>(std::make_unique<SystemSource>(information));
}

Connection Reachability::connection() const
{
    return source_->current();
}

void Reachability::startNotifier()
{
    if (running_) {
        return;
    }
    running_ = std::make_shared<bool>(true);
    source_->observe([this, running = std::weak_ptr<bool>(running_)] {
        if (running.lock()) {
            report();
        }
    });
    report();
}

void Reachability::stopNotifier()
{
    running_.reset();
}

void Reachability::report()
{
    const auto& callback = connection() == Connection::none ? whenUnreachable : whenReachable;
    if (callback) {
        callback(*this);
    }
}

} // namespace platform::network
