#pragma once

#include <any>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace platform::async::detail {

// The values a queue carries under its specific keys.
class SpecificStorage {
public:
    void set(std::uint64_t key, std::optional<std::any> value);
    [[nodiscard]] std::any get(std::uint64_t key) const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::uint64_t, std::any> values_;
};

std::uint64_t nextSpecificKeyId();

// The storage of the queue whose work runs on the calling thread, or null outside any queue.
SpecificStorage* currentSpecificStorage();

} // namespace platform::async::detail
