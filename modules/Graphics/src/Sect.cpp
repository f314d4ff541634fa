#include "Sect.hpp"
#include <Graphics/Segment.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace graphics {

namespace {

constexpr double parameterAgreement = 0.001;
constexpr double pointAgreement = 1e-6;
constexpr double duplicateDistance = 1e-5;
constexpr double listMatchDistance = 1e-4;

struct SectPoints {
    Point onThis;
    Point onThat;
};

std::optional<SectPoints> evaluatedPoints(const Sect& sect)
{
    if (!sect.thisT || !sect.thatT) {
        return std::nullopt;
    }
    const auto onThis = sect.thisSegment->point(*sect.thisT);
    const auto onThat = sect.thatSegment->point(*sect.thatT);
    if (!onThis || !onThat) {
        return std::nullopt;
    }
    return SectPoints { *onThis, *onThat };
}

struct NearestMatch {
    std::optional<std::size_t> index;
    double distance = std::numeric_limits<double>::infinity();
};

NearestMatch nearestMatchingSect(const std::vector<Sect>& list, const Sect& sect, const Point& midpoint)
{
    NearestMatch best;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Sect& entry = list[i];
        if (!entry.thisT || !entry.thatT || std::abs(*entry.thisT - *sect.thisT) >= parameterAgreement
            || std::abs(*entry.thatT - *sect.thatT) >= parameterAgreement) {
            continue;
        }
        const auto entryMidpoint = entry.midpoint();
        if (!entryMidpoint) {
            continue;
        }
        const double distance = Point::distance(midpoint, *entryMidpoint);
        if (distance < best.distance) {
            best = { i, distance };
        }
    }
    return best;
}

} // namespace

double Sect::separation() const
{
    const auto points = evaluatedPoints(*this);
    return points ? Point::distance(points->onThis, points->onThat) : std::numeric_limits<double>::infinity();
}

std::optional<Point> Sect::midpoint() const
{
    const auto points = evaluatedPoints(*this);
    if (!points) {
        return std::nullopt;
    }
    return (points->onThis + points->onThat) / 2.0;
}

void mergeSect(const Sect& sect, std::optional<std::vector<Sect>>& merged)
{
    const auto points = evaluatedPoints(sect);
    if (!points || Point::distance(points->onThis, points->onThat) >= pointAgreement) {
        return;
    }
    if (!merged) {
        merged.emplace();
    }
    const Point midpoint = (points->onThis + points->onThat) / 2.0;
    const NearestMatch match = nearestMatchingSect(*merged, sect, midpoint);
    if (match.index && match.distance < duplicateDistance) {
        if (sect.separation() >= (*merged)[*match.index].separation()) {
            return;
        }
        merged->erase(merged->begin() + static_cast<std::ptrdiff_t>(*match.index));
    }
    merged->push_back(sect);
}

bool sectListsMatch(std::vector<Sect>& first, std::vector<Sect>& second)
{
    const std::vector<Sect> entries = first;
    for (const Sect& entry : entries) {
        const auto midpoint = entry.midpoint();
        if (!midpoint) {
            continue;
        }
        std::optional<std::size_t> nearest;
        double nearestDistance = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < second.size(); ++i) {
            const auto candidate = second[i].midpoint();
            if (candidate && Point::distance(*midpoint, *candidate) < nearestDistance) {
                nearest = i;
                nearestDistance = Point::distance(*midpoint, *candidate);
            }
        }
        if (nearest && nearestDistance < listMatchDistance) {
            const auto same = [&entry](const Sect& other) {
                return other.thisSegment == entry.thisSegment && other.thatSegment == entry.thatSegment
                    && other.thisT == entry.thisT && other.thatT == entry.thatT;
            };
            first.erase(std::find_if(first.begin(), first.end(), same));
            second.erase(second.begin() + static_cast<std::ptrdiff_t>(*nearest));
        }
    }
    return first.empty() && second.empty();
}

} // namespace graphics
