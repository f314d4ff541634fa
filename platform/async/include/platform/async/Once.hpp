#pragma once

#include <mutex>
#include <optional>
#include <utility>

namespace platform::async {

// Runs an action once however many threads call, the others waiting until it has finished. An action that
// throws counts as not run: the exception reaches its caller and the next call tries again.
class Once {
public:
    template <typename F> void call(F&& action) { std::call_once(flag_, std::forward<F>(action)); }

private:
    std::once_flag flag_;
};

// A value made once, on first use, by the first caller's factory.
template <typename T> class OnceValue {
public:
    template <typename F> const T& get(F&& make)
    {
        std::call_once(flag_, [&] { value_.emplace(std::forward<F>(make)()); });
        return *value_;
    }

private:
    std::once_flag flag_;
    std::optional<T> value_;
};

} // namespace platform::async
