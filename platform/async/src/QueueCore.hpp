#pragma once

#include <platform/async/detail/SpecificStorage.hpp>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform::async::detail {

// The shared state of a serial or concurrent queue: its pending items and how many run. Items run on the
// worker pool; each running item keeps the core alive.
class QueueCore : public std::enable_shared_from_this<QueueCore> {
public:
    QueueCore(std::string label, std::size_t width, std::shared_ptr<SpecificStorage> specifics);

    void submit(std::function<void()> work, bool barrier);
    [[nodiscard]] bool isCurrent() const;
    [[nodiscard]] const std::string& label() const { return label_; }
    [[nodiscard]] std::size_t width() const { return width_; }

private:
    struct Item {
        std::function<void()> work;
        bool barrier = false;
    };

    // Starts what may start now; called with the mutex held.
    void startRunnableItems();
    void run(const Item& item);

    const std::string label_;
    const std::size_t width_;
    const std::shared_ptr<SpecificStorage> specifics_;

    std::mutex mutex_;
    std::deque<Item> pending_;
    std::size_t running_ = 0;
    bool barrierRunning_ = false;
};

} // namespace platform::async::detail
