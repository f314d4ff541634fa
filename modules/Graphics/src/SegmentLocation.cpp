#include "SegmentLocation.hpp"
#include <Graphics/Chain.hpp>
#include <Graphics/Segment.hpp>

#include <QString>

#include <limits>

namespace graphics {

SegmentLocation::SegmentLocation(Private, std::shared_ptr<Segment> segment, double t, Point point, bool isOverlap)
    : segment(std::move(segment))
    , t(t)
    , point(point)
    , isOverlap(isOverlap)
{
}

std::shared_ptr<SegmentLocation> SegmentLocation::make(
    const std::shared_ptr<Segment>& segment, double t, std::optional<Point> point, bool isOverlap)
{
    if (!(t >= 0.0 && t <= 1.0)) {
        return nullptr;
    }
    std::shared_ptr<Segment> target = segment;
    double targetT = t;
    if (t > 1.0 - Numerical::endMargin) {
        if (auto next = std::dynamic_pointer_cast<Segment>(segment->next())) {
            target = std::move(next);
            targetT = 0.0;
        }
    }
    if (!point) {
        point = segment->point(t);
        if (!point) {
            return nullptr;
        }
    }
    return std::make_shared<SegmentLocation>(Private {}, std::move(target), targetT, *point, isOverlap);
}

void SegmentLocation::pair(
    const std::shared_ptr<SegmentLocation>& representative, const std::shared_ptr<SegmentLocation>& partner)
{
    representative->ownedPartner_ = partner;
    representative->partner_ = partner;
    partner->ownedPartner_.reset();
    partner->partner_ = representative;
}

std::shared_ptr<SegmentLocation> SegmentLocation::intersection() const
{
    return partner_.lock();
}

double SegmentLocation::partnerDistance() const
{
    const auto partner = intersection();
    if (!partner) {
        return std::numeric_limits<double>::infinity();
    }
    const auto here = segment->point(t);
    const auto there = partner->segment->point(partner->t);
    if (!here || !there) {
        return std::numeric_limits<double>::infinity();
    }
    return Point::distance(*here, *there);
}

std::string SegmentLocation::description() const
{
    int index = -1;
    if (const auto chain = segment->chain()) {
        index = chain->index(*segment).value_or(-1);
    }
    return QString::asprintf(
        "INDEX: %d, T: %f, POINT: [%3.2f, %3.2f], OVERLAP: %s", index, t, point.x, point.y, isOverlap ? "YES" : "NO")
        .toStdString();
}

} // namespace graphics
