#pragma once

#include <QPointF>
#include <QString>

#include <optional>

namespace help_view {

// Where the floating tutorial player sits: floating with its top-left corner at a point of the window,
// minimised into a corner, or docked beside the host screen. Floating at (infinity, infinity) is not placed
// yet: the next layout centres it on the host screen.
class FloatingViewPosition {
public:
    enum class Kind {
        undocked,
        cornerBottomLeft,
        cornerBottomRight,
        cornerTopLeft,
        cornerTopRight,
        dockedLeft,
        dockedRight
    };

    static FloatingViewPosition undocked(QPointF point) { return FloatingViewPosition(Kind::undocked, point); }
    static FloatingViewPosition unplaced();
    static FloatingViewPosition cornerBottomLeft() { return FloatingViewPosition(Kind::cornerBottomLeft); }
    static FloatingViewPosition cornerBottomRight() { return FloatingViewPosition(Kind::cornerBottomRight); }
    static FloatingViewPosition cornerTopLeft() { return FloatingViewPosition(Kind::cornerTopLeft); }
    static FloatingViewPosition cornerTopRight() { return FloatingViewPosition(Kind::cornerTopRight); }
    static FloatingViewPosition dockedLeft() { return FloatingViewPosition(Kind::dockedLeft); }
    static FloatingViewPosition dockedRight() { return FloatingViewPosition(Kind::dockedRight); }

    // "dockedLeft" and "dockedRight" exactly; any other text, or none, gives no position.
    [[nodiscard]] static std::optional<FloatingViewPosition> fromText(const std::optional<QString>& text);

    [[nodiscard]] Kind kind() const { return kind_; }
    // The floating point; (0, 0) for the other cases.
    [[nodiscard]] QPointF point() const { return point_; }

    [[nodiscard]] bool isFixed() const { return kind_ != Kind::undocked; }
    [[nodiscard]] bool isCorner() const;
    [[nodiscard]] bool isDocked() const { return kind_ == Kind::dockedLeft || kind_ == Kind::dockedRight; }
    [[nodiscard]] bool isUnplaced() const;

    friend bool operator==(const FloatingViewPosition& a, const FloatingViewPosition& b);

private:
    explicit FloatingViewPosition(Kind kind, QPointF point = {})
        : kind_(kind)
        , point_(point)
    {
    }

    Kind kind_;
    QPointF point_;
};

} // namespace help_view
