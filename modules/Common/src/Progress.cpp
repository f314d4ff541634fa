#include <Common/Progress.hpp>

#include <algorithm>

namespace common {

Progress::Progress(std::int64_t totalUnitCount, QObject* parent)
    : QObject(parent)
    , total_(totalUnitCount)
{
}

std::int64_t Progress::totalUnitCount() const
{
    const std::lock_guard lock(mutex_);
    return total_;
}

void Progress::setTotalUnitCount(std::int64_t count)
{
    {
        const std::lock_guard lock(mutex_);
        total_ = count;
    }
    publish();
}

std::int64_t Progress::completedUnitCount() const
{
    const std::lock_guard lock(mutex_);
    return completed_;
}

void Progress::setCompletedUnitCount(std::int64_t count)
{
    {
        const std::lock_guard lock(mutex_);
        completed_ = count;
    }
    publish();
}

double Progress::fractionCompleted() const
{
    const std::lock_guard lock(mutex_);
    if (total_ <= 0) {
        return 0.0;
    }
    return std::clamp(static_cast<double>(completed_) / static_cast<double>(total_), 0.0, 1.0);
}

void Progress::publish()
{
    emit fractionCompletedChanged(fractionCompleted());
}

} // namespace common
