#pragma once

#include <QThread>

#include <atomic>
#include <functional>

namespace platform::gpu {

// A QThread that runs one function. join() waits for it and orders everything the function did before what the
// caller does next through an atomic flag, which race detectors see; QThread's own join is a futex they do not,
// and QThread::create also writes its deferred result after the function has returned.
class FunctionThread final : public QThread {
public:
    explicit FunctionThread(std::function<void()> body)
        : body_(std::move(body))
    {
    }

    void join()
    {
        wait();
        static_cast<void>(done_.load(std::memory_order_acquire));
    }

protected:
    void run() override
    {
        body_();
        done_.store(true, std::memory_order_release);
    }

private:
    std::function<void()> body_;
    std::atomic<bool> done_ = false;
};

} // namespace platform::gpu
