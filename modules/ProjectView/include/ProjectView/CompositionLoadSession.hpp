#pragma once

#include <Common/Cancellation.hpp>

#include <platform/async/Promise.hpp>

#include <exception>
#include <functional>
#include <memory>

namespace project_view {

// The one composition load of a screen at a time. A new load cancels the running one; only the load that still
// holds the current canceler applies itself or reports its failure, and only it clears the canceler, so a load
// overtaken or cancelled (the screen was left) ends silently.
class CompositionLoadSession {
public:
    using Load = std::function<platform::async::Promise<void>(std::shared_ptr<common::Canceler>)>;
    using Applied = std::function<void()>;
    using Failed = std::function<void(std::exception_ptr)>;

    CompositionLoadSession();
    ~CompositionLoadSession();
    CompositionLoadSession(const CompositionLoadSession&) = delete;
    CompositionLoadSession& operator=(const CompositionLoadSession&) = delete;

    // Cancels a running load and starts `load` with a fresh canceler; then, on the main queue, `applied` when it
    // succeeds, `failed` when it fails other than by its cancellation. Every failure goes to the console.
    void start(const Load& load, Applied applied, Failed failed);
    // Cancels the running load, if any; it then applies and reports nothing.
    void cancel();
    [[nodiscard]] bool isLoading() const;
    // The canceler of the running load (none when idle).
    [[nodiscard]] std::shared_ptr<common::Canceler> currentCanceler() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace project_view
