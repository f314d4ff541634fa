#include "Intersection.hpp"

#include <QString>

namespace graphics {

Intersection::Intersection(Private, IntersectionSide side, Point point, bool isOverlap)
    : side_(side)
    , point_(point)
    , isOverlap_(isOverlap)
{
}

std::shared_ptr<Intersection> Intersection::make(IntersectionSide side, const Point& point, bool isOverlap)
{
    return std::make_shared<Intersection>(Private {}, side, point, isOverlap);
}

void Intersection::pairTwins(
    const std::shared_ptr<Intersection>& thisMarker, const std::shared_ptr<Intersection>& thatMarker)
{
    thisMarker->ownedThat_ = thatMarker;
    thisMarker->that_ = thatMarker;
    thatMarker->ownedThat_.reset();
    thatMarker->that_ = thisMarker;
}

std::shared_ptr<Intersection> Intersection::that() const
{
    return that_.lock();
}

std::string Intersection::description() const
{
    const auto winding
        = [](const std::optional<int>& value) { return value ? QString::number(*value) : QStringLiteral("?"); };
    return QStringLiteral("INTERSECTION AT POINT: [%1, %2], OVERLAP: %3, WINDINGS: %4 -> %5")
        .arg(point_.x, 0, 'f', 2)
        .arg(point_.y, 0, 'f', 2)
        .arg(isOverlap_ ? QStringLiteral("YES") : QStringLiteral("NO"))
        .arg(winding(prevWinding), winding(nextWinding))
        .toStdString();
}

} // namespace graphics
