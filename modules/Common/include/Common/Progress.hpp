#pragma once

#include <QObject>

#include <cstdint>
#include <mutex>

namespace common {

// How far a piece of work has come, in units of work done out of a total. Work on any thread may update it;
// observers on the GUI thread are told through the signal, queued to their thread.
class Progress : public QObject {
    Q_OBJECT

public:
    explicit Progress(std::int64_t totalUnitCount = 0, QObject* parent = nullptr);

    std::int64_t totalUnitCount() const;
    void setTotalUnitCount(std::int64_t count);
    std::int64_t completedUnitCount() const;
    void setCompletedUnitCount(std::int64_t count);
    // Completed over total, within 0...1; 0 while the total is not above zero.
    double fractionCompleted() const;

signals:
    void fractionCompletedChanged(double fraction);

private:
    void publish();

    mutable std::mutex mutex_;
    std::int64_t total_ = 0;
    std::int64_t completed_ = 0;
};

} // namespace common
