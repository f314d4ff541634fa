#pragma once

#include <QObject>

#include <array>

class QSocketNotifier;

namespace app {

// Turns SIGTERM and SIGINT into an ordinary quit of the event loop, so that everything done when the application
// quits (saving the store and the open screens) happens for them too. One at a time per process.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::array<int, 2> sockets_ { -1, -1 };
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace app
