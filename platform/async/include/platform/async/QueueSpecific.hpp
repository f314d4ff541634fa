#pragma once

#include <platform/async/detail/SpecificStorage.hpp>

#include <cstdint>

namespace platform::async {

// A key under which a queue carries a value of type T, so that code can ask which queue it runs on.
// Keys have identity: two keys never share values, and a key is not copied.
template <typename T> class QueueSpecificKey {
public:
    QueueSpecificKey()
        : id_(detail::nextSpecificKeyId())
    {
    }
    QueueSpecificKey(const QueueSpecificKey&) = delete;
    QueueSpecificKey& operator=(const QueueSpecificKey&) = delete;

    [[nodiscard]] std::uint64_t id() const { return id_; }

private:
    std::uint64_t id_;
};

} // namespace platform::async
