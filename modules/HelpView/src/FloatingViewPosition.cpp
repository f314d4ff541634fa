#include <HelpView/FloatingViewPosition.hpp>

#include <cmath>
#include <limits>

namespace help_view {

FloatingViewPosition FloatingViewPosition::unplaced()
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    return undocked(QPointF(infinity, infinity));
}

std::optional<FloatingViewPosition> FloatingViewPosition::fromText(const std::optional<QString>& text)
{
    if (text == QLatin1String("dockedLeft")) {
        return dockedLeft();
    }
    if (text == QLatin1String("dockedRight")) {
        return dockedRight();
    }
    return std::nullopt;
}

bool FloatingViewPosition::isCorner() const
{
    return kind_ == Kind::cornerBottomLeft || kind_ == Kind::cornerBottomRight || kind_ == Kind::cornerTopLeft
        || kind_ == Kind::cornerTopRight;
}

bool FloatingViewPosition::isUnplaced() const
{
    return kind_ == Kind::undocked && std::isinf(point_.x()) && std::isinf(point_.y());
}

bool operator==(const FloatingViewPosition& a, const FloatingViewPosition& b)
{
    if (a.kind_ != b.kind_) {
        return false;
    }
    // Exact comparison: QPointF's own operator== is fuzzy and cannot compare infinities.
    return a.kind_ != FloatingViewPosition::Kind::undocked
        || (a.point_.x() == b.point_.x() && a.point_.y() == b.point_.y());
}

} // namespace help_view
