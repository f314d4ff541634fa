#include "BandPool.hpp"

#include <algorithm>

namespace platform::media::detail {

BandPool::BandPool(int threads)
{
    for (int index = 1; index < std::max(1, threads); ++index) {
        workers_.emplace_back([this] { serve(); });
    }
}

BandPool::~BandPool()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    started_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void BandPool::run(int bands, const std::function<void(int)>& work)
{
    if (bands <= 0) {
        return;
    }
    std::unique_lock lock(mutex_);
    work_ = &work;
    bands_ = bands;
    next_ = 0;
    unfinished_ = bands;
    ++round_;
    if (!workers_.empty()) {
        started_.notify_all();
    }
    takeBands(lock);
    finished_.wait(lock, [this] { return unfinished_ == 0; });
    work_ = nullptr;
}

void BandPool::serve()
{
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    while (true) {
        started_.wait(lock, [&] { return stopping_ || round_ != seen; });
        if (stopping_) {
            return;
        }
        seen = round_;
        takeBands(lock);
    }
}

void BandPool::takeBands(std::unique_lock<std::mutex>& lock)
{
    while (next_ < bands_) {
        const int band = next_++;
        const auto* work = work_;
        lock.unlock();
        (*work)(band);
        lock.lock();
        if (--unfinished_ == 0) {
            finished_.notify_all();
        }
    }
}

} // namespace platform::media::detail
