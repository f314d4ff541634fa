#pragma once

#include <functional>
#include <memory>

namespace platform::ui {

// A completion handler that runs exactly once: when called, or, if it never was, when the last copy goes
// (an animation dropped half-way, a screen destroyed while it was being dismissed). Copies share the one run.
class Completion {
public:
    Completion() = default;
    explicit Completion(std::function<void()> handler);

    void operator()() const;
    [[nodiscard]] bool hasRun() const;

private:
    struct Once;
    std::shared_ptr<Once> once_;
};

} // namespace platform::ui
