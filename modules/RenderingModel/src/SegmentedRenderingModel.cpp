#include <RenderingModel/SegmentedRenderingModel.hpp>

#include "PlacementTransform.hpp"

#include <RenderingModel/MotionVersion.hpp>

#include <Common/GeometryTransform.hpp>
#include <Model/IsEqualByValue.hpp>
#include <platform/geometry/ValueHash.hpp>

#include <cmath>

namespace rendering_model {

using platform::geometry::exactlyEqual;

namespace {

std::int64_t lastTick(const std::vector<SegmentedNodePointer>& nodes)
{
    return nodes.empty() ? 0 : nodes.back()->tick();
}

bool isExactIdentity(const QTransform& t)
{
    return t.m11() == 1 && t.m12() == 0 && t.m21() == 0 && t.m22() == 1 && t.dx() == 0 && t.dy() == 0 && t.m13() == 0
        && t.m23() == 0 && t.m33() == 1;
}

} // namespace

SegmentedRenderingModel::SegmentedRenderingModel()
    : SegmentedRenderingModel(QPointF(), false, {})
{
}

SegmentedRenderingModel::SegmentedRenderingModel(QPointF anchor, bool mirrored, std::vector<SegmentedNodePointer> nodes)
    : version_(takeMotionVersion())
    , duration_(lastTick(nodes))
    , anchor_(anchor)
    , mirrored_(mirrored)
    , nodes_(std::move(nodes))
{
}

SegmentedRenderingModel::SegmentedRenderingModel(std::int64_t duration, const QTransform& transform, QPointF anchor)
    : version_(takeMotionVersion())
    , duration_(duration)
    , anchor_(anchor)
    , mirrored_(false)
{
    const QTransform placed = QTransform::fromTranslate(anchor.x(), anchor.y()) * transform;
    QPointF location;
    double rotation = 0;
    QPointF scale(1, 1);
    if (!isExactIdentity(placed)) {
        location = QPointF(placed.dx(), placed.dy());
        rotation = common::rotation(placed);
        scale = common::scale(placed);
        mirrored_ = placed.m11() * placed.m22() < 0;
    }
    nodes_ = {
        SegmentedRenderingModelNode::make(0, location, rotation, scale, 1),
        SegmentedRenderingModelNode::make(duration, location, rotation, scale, 1),
    };
}

std::optional<SegmentedRenderingModel::Segment> SegmentedRenderingModel::segment(double tick) const
{
    for (std::size_t j = 1; j < nodes_.size(); ++j) {
        const auto a = static_cast<double>(nodes_[j - 1]->tick());
        const auto b = static_cast<double>(nodes_[j]->tick());
        if (a <= tick && (tick < b || (tick == b && j == nodes_.size() - 1))) {
            return Segment { j - 1, a == b ? 0.0 : (tick - a) / (b - a) };
        }
    }
    return std::nullopt;
}

QPointF SegmentedRenderingModel::location(const Segment& segment) const
{
    const SegmentedRenderingModelNode& start = *nodes_[segment.startIndex];
    const SegmentedRenderingModelNode& end = *nodes_[segment.startIndex + 1];
    if (segment.percent == 0) {
        return start.location();
    }
    if (segment.percent == 1) {
        return end.location();
    }
    // A path without a line or curve has no points to follow: such a segment runs straight, as one without a path.
    const graphics::CalibratedPath* calibrated = start.calibratedPath();
    if (calibrated && !calibrated->segments().empty()) {
        return calibrated->pointAtPercent(segment.percent);
    }
    return interpolate(start.location(), end.location(), segment.percent);
}

QPointF SegmentedRenderingModel::location(double tick) const
{
    const auto found = segment(tick);
    return found ? location(*found) : QPointF();
}

double SegmentedRenderingModel::rotation(double tick) const
{
    const auto found = segment(tick);
    if (!found) {
        return 0;
    }
    return interpolate(
        nodes_[found->startIndex]->rotation(), nodes_[found->startIndex + 1]->rotation(), found->percent);
}

QPointF SegmentedRenderingModel::scale(double tick) const
{
    const auto found = segment(tick);
    if (!found) {
        return { 1, 1 };
    }
    return interpolate(nodes_[found->startIndex]->scale(), nodes_[found->startIndex + 1]->scale(), found->percent);
}

float SegmentedRenderingModel::opacity(double tick) const
{
    const auto found = segment(tick);
    if (!found) {
        return 1;
    }
    return interpolate(nodes_[found->startIndex]->opacity(), nodes_[found->startIndex + 1]->opacity(),
        static_cast<float>(found->percent));
}

QTransform SegmentedRenderingModel::transform(double tick) const
{
    return transformAndOpacity(tick)->first;
}

std::optional<std::pair<QTransform, float>> SegmentedRenderingModel::transformAndOpacity(double tick) const
{
    const auto found = segment(tick);
    if (!found) {
        return std::make_pair(QTransform(), 1.0f);
    }
    const SegmentedRenderingModelNode& start = *nodes_[found->startIndex];
    const SegmentedRenderingModelNode& end = *nodes_[found->startIndex + 1];
    const double p = found->percent;
    const QTransform transform = placementTransform(location(*found), interpolate(start.rotation(), end.rotation(), p),
        interpolate(start.scale(), end.scale(), p), anchor_, mirrored_);
    return std::make_pair(transform, interpolate(start.opacity(), end.opacity(), static_cast<float>(p)));
}

std::optional<SegmentInfo> SegmentedRenderingModel::segmentInfo(double tick) const
{
    const auto found = segment(tick);
    if (!found) {
        return std::nullopt;
    }
    return SegmentInfo { nodes_[found->startIndex], found->startIndex, found->percent,
        isSimpleEndSegment(static_cast<std::int64_t>(found->startIndex)) };
}

std::int64_t SegmentedRenderingModel::nearestNodeTick(double tick) const
{
    std::int64_t nearest = -1;
    double nearestDistance = 0;
    for (const SegmentedNodePointer& node : nodes_) {
        const double distance = std::abs(tick - static_cast<double>(node->tick()));
        if (nearest == -1 || distance < nearestDistance) {
            nearest = node->tick();
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool SegmentedRenderingModel::isSimpleEndSegment(std::int64_t index) const
{
    const auto count = static_cast<std::int64_t>(nodes_.size());
    if (index < 0 || index != count - 2) {
        return false;
    }
    const SegmentedRenderingModelNode& start = *nodes_[static_cast<std::size_t>(index)];
    const SegmentedRenderingModelNode& last = *nodes_.back();
    return !start.path() && exactlyEqual(start.location(), last.location()) && start.rotation() == last.rotation()
        && exactlyEqual(start.scale(), last.scale());
}

bool SegmentedRenderingModel::isEqual(const model::RenderingModel& other) const
{
    return model::isEqualByValue(*this, other);
}

void SegmentedRenderingModel::hash(platform::hashing::Hasher& hasher) const
{
    hasher.combine(duration_);
    platform::geometry::hashValue(hasher, anchor_);
    hasher.combine(mirrored_);
    hasher.combine(nodes_.size());
    for (const SegmentedNodePointer& node : nodes_) {
        node->hash(hasher);
    }
}

bool operator==(const SegmentedRenderingModel& a, const SegmentedRenderingModel& b)
{
    return a.duration_ == b.duration_ && exactlyEqual(a.anchor_, b.anchor_) && a.mirrored_ == b.mirrored_
        && std::equal(a.nodes_.begin(), a.nodes_.end(), b.nodes_.begin(), b.nodes_.end(),
            [](const SegmentedNodePointer& x, const SegmentedNodePointer& y) { return x == y || *x == *y; });
}

} // namespace rendering_model
