#include <platform/ui/Completion.hpp>

namespace platform::ui {

struct Completion::Once {
    std::function<void()> handler;
    bool ran = false;

    void run()
    {
        if (ran) {
            return;
        }
        ran = true;
        if (auto h = std::move(handler)) {
            h();
        }
    }

    Once() = default;
    Once(const Once&) = delete;
    Once& operator=(const Once&) = delete;
    ~Once()
    {
        // Handlers must not throw out of a destructor; a throwing handler is a programming fault.
        run();
    }
};

Completion::Completion(std::function<void()> handler)
    : once_(std::make_shared<Once>())
{
    once_->handler = std::move(handler);
}

void Completion::operator()() const
{
    if (once_) {
        once_->run();
    }
}

bool Completion::hasRun() const
{
    return !once_ || once_->ran;
}

} // namespace platform::ui
