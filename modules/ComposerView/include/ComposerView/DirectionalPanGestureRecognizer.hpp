#pragma once

#include <platform/ui/GestureRecognizer.hpp>

#include <cstdint>
#include <optional>

namespace composer_view {

enum class DirectionalPanGestureRecognizerDirection : std::int64_t { horizontal = 0, vertical = 1 };

[[nodiscard]] constexpr std::optional<DirectionalPanGestureRecognizerDirection> directionalPanDirection(
    std::int64_t raw)
{
    if (raw < 0 || raw > 1) {
        return std::nullopt;
    }
    return static_cast<DirectionalPanGestureRecognizerDirection>(raw);
}

// A pan that begins only when its first 10 points of movement go its way; the horizontal axis decides first.
class DirectionalPanGestureRecognizer : public platform::ui::GestureRecognizer {
    Q_OBJECT

public:
    static constexpr double decisionDistance = 10;

    explicit DirectionalPanGestureRecognizer(QObject* parent = nullptr);

    [[nodiscard]] DirectionalPanGestureRecognizerDirection direction() const { return direction_; }
    void setDirection(DirectionalPanGestureRecognizerDirection direction) { direction_ = direction; }
    [[nodiscard]] QPointF startLocation() const { return startLocation_; }
    // Counts the decisions to begin or fail.
    [[nodiscard]] std::int64_t operationId() const { return operationId_; }

protected:
    void touchesBegan(const std::vector<platform::ui::Touch>& touches) override;
    void touchesMoved(const std::vector<platform::ui::Touch>& touches) override;
    void touchesEnded(const std::vector<platform::ui::Touch>& touches) override;
    void touchesCancelled(const std::vector<platform::ui::Touch>& touches) override;

private:
    void decide(DirectionalPanGestureRecognizerDirection movedAlong);

    QPointF startLocation_;
    std::int64_t operationId_ = 0;
    DirectionalPanGestureRecognizerDirection direction_ = DirectionalPanGestureRecognizerDirection::horizontal;
};

} // namespace composer_view
