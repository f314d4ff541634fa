#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::media::detail {

// A few threads of its own that run the bands of one piece of work together with the calling thread: run(n, work)
// calls work(0) ... work(n - 1), each once, and returns when all have ended. One caller at a time.
class BandPool {
public:
    // `threads` counts the caller: 1 runs every band on the calling thread.
    explicit BandPool(int threads);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    [[nodiscard]] int threads() const { return static_cast<int>(workers_.size()) + 1; }
    void run(int bands, const std::function<void(int)>& work);

private:
    void serve();
    // With the lock held: runs bands while any are left, unlocking around each.
    void takeBands(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable started_;
    std::condition_variable finished_;
    const std::function<void(int)>* work_ = nullptr;
    int bands_ = 0;
    int next_ = 0;
    int unfinished_ = 0;
    std::uint64_t round_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace platform::media::detail
