#pragma once

#include <Graphics/Linkable.hpp>
#include <Graphics/Point.hpp>

#include <memory>
#include <optional>
#include <string>

namespace graphics {

// Which of the two intersected outlines a marker belongs to.
enum class IntersectionSide { thisSide, thatSide };

inline int rawValue(IntersectionSide side)
{
    return side == IntersectionSide::thisSide ? 0 : 1;
}

inline std::optional<IntersectionSide> intersectionSideFromRawValue(int raw)
{
    switch (raw) {
    case 0:
        return IntersectionSide::thisSide;
    case 1:
        return IntersectionSide::thatSide;
    default:
        return std::nullopt;
    }
}

// A chain member standing where two outlines cross, paired with its twin on the other outline. The marker on
// the `this` side owns its twin; the twin refers back without owning.
class Intersection : public Linkable {
    struct Private { };

public:
    Intersection(Private, IntersectionSide side, Point point, bool isOverlap);

    static std::shared_ptr<Intersection> make(IntersectionSide side, const Point& point, bool isOverlap);
    static void pairTwins(
        const std::shared_ptr<Intersection>& thisMarker, const std::shared_ptr<Intersection>& thatMarker);

    std::shared_ptr<Intersection> that() const;
    IntersectionSide side() const { return side_; }
    const Point& point() const { return point_; }
    void setPoint(const Point& point) { point_ = point; }
    bool isOverlap() const { return isOverlap_; }

    std::optional<int> prevWinding;
    std::optional<int> nextWinding;

    std::string description() const override;

private:
    std::shared_ptr<Intersection> ownedThat_;
    std::weak_ptr<Intersection> that_;
    IntersectionSide side_;
    Point point_;
    bool isOverlap_;
};

} // namespace graphics
