#include <Graphics/CalibratedPath.hpp>

#include <algorithm>
#include <stdexcept>

namespace graphics {

using platform::geometry::PathElementKind;

CalibratedPath::CalibratedPath(const platform::geometry::Path& path)
    : path_(path)
{
    QPointF current = Point::infinity.toQPointF();
    for (const auto& element : path.elements()) {
        const auto points = element.points();
        switch (element.kind()) {
        case PathElementKind::move:
            current = points[0];
            break;
        case PathElementKind::line:
            segments_.push_back(std::make_shared<LineSegment>(current, points[0]));
            current = points[0];
            break;
        case PathElementKind::cubicCurve:
            segments_.push_back(
                std::make_shared<BezierSegment>(BezierSegment::fromControlPoints(Point::fromQPointF(current),
                    Point::fromQPointF(points[0]), Point::fromQPointF(points[1]), Point::fromQPointF(points[2]))));
            current = points[2];
            break;
        case PathElementKind::quadCurve:
        case PathElementKind::close:
            break;
        }
    }
    double total = 0.0;
    for (const auto& segment : segments_) {
        total += segment->length();
    }
    double sum = 0.0;
    for (const auto& segment : segments_) {
        sum += segment->length();
        // A path of zero length maps every fraction onto its first piece.
        percents_.push_back(total > 0.0 ? sum / total : 1.0);
    }
}

CalibratedPath::Location CalibratedPath::locate(double percent) const
{
    const double q = std::clamp(percent > 0.0 ? percent : 0.0, 0.0, percents_.back());
    if (q <= percents_[0]) {
        // A first piece of zero length is only reached at 0.
        return { 0, percents_[0] > 0.0 ? q / percents_[0] : 0.0, false };
    }
    for (std::size_t i = 1; i < percents_.size(); ++i) {
        if (q <= percents_[i]) {
            return { i, (q - percents_[i - 1]) / (percents_[i] - percents_[i - 1]), false };
        }
    }
    return { percents_.size() - 1, 1.0, true };
}

double CalibratedPath::startAngle() const
{
    return segments_.empty() ? 0.0 : segments_.front()->angleAtPercent(0.0);
}

QPointF CalibratedPath::pointAtPercent(double percent) const
{
    if (segments_.empty()) {
        return Point::infinity.toQPointF();
    }
    const Location location = locate(percent);
    return segments_[location.piece]->pointAtPercent(location.fraction);
}

std::optional<std::pair<QPointF, double>> CalibratedPath::pointAndAngleAtPercent(double percent) const
{
    if (segments_.empty()) {
        return std::nullopt;
    }
    const Location location = locate(percent);
    const auto& segment = segments_[location.piece];
    return std::make_pair(segment->pointAtPercent(location.fraction), segment->angleAtPercent(location.fraction));
}

std::optional<CalibratedPathSplitResult> CalibratedPath::splitAtPercent(double percent) const
{
    if (segments_.empty()) {
        return std::nullopt;
    }
    const Location location = locate(percent);
    if (location.beyondEnd) {
        return std::nullopt;
    }
    const auto& piece = segments_[location.piece];
    CalibratedPathSplitResult result;
    result.location = piece->pointAtPercent(location.fraction);
    const auto [first, second] = piece->splitAtPercent(location.fraction);
    if (first) {
        platform::geometry::Path before;
        before.moveTo(segments_.front()->point(0.0));
        for (std::size_t i = 0; i < location.piece; ++i) {
            segments_[i]->appendTo(before);
        }
        first->appendTo(before);
        result.pathOut0 = std::move(before);
    }
    // A cut exactly at the end of an inner piece still leaves the following pieces after it.
    const bool piecesFollow = location.piece + 1 < segments_.size();
    if (second || piecesFollow) {
        platform::geometry::Path after;
        after.moveTo(result.location);
        if (second) {
            second->appendTo(after);
        }
        for (std::size_t i = location.piece + 1; i < segments_.size(); ++i) {
            segments_[i]->appendTo(after);
        }
        result.pathOut1 = std::move(after);
    }
    return result;
}

} // namespace graphics
