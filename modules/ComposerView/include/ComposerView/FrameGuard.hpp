#pragma once

#include <memory>

namespace composer_view {

// Lets one frame of the canvas be built at a time while an edit is under way: one permit, only ever tried,
// never waited for. The permit travels with its frame as a token that gives it back however the frame ends
// (drawn, its seek rejected, its canvas gone). Main thread.
class FrameGuard : public std::enable_shared_from_this<FrameGuard> {
public:
    class Token {
    public:
        explicit Token(std::shared_ptr<FrameGuard> guard)
            : guard_(std::move(guard))
        {
        }
        ~Token() { guard_->taken_ = false; }
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;

    private:
        std::shared_ptr<FrameGuard> guard_;
    };

    [[nodiscard]] static std::shared_ptr<FrameGuard> create() { return std::shared_ptr<FrameGuard>(new FrameGuard()); }

    // The permit, or none when a frame holds it.
    [[nodiscard]] std::shared_ptr<Token> tryTake()
    {
        if (taken_) {
            return nullptr;
        }
        taken_ = true;
        return std::make_shared<Token>(shared_from_this());
    }
    [[nodiscard]] bool isTaken() const { return taken_; }

private:
    FrameGuard() = default;
    bool taken_ = false;
};

} // namespace composer_view
