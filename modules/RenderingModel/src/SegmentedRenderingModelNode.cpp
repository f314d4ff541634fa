#include <RenderingModel/SegmentedRenderingModelNode.hpp>

#include "OptionalPathHash.hpp"

#include <platform/geometry/ValueHash.hpp>

namespace rendering_model {

using platform::geometry::exactlyEqual;
using platform::geometry::hashValue;

SegmentedRenderingModelNode::SegmentedRenderingModelNode(std::int64_t tick, QPointF location, double rotation,
    QPointF scale, float opacity, std::optional<platform::geometry::Path> path,
    std::optional<graphics::CalibratedPath> calibratedPath)
    : tick_(tick)
    , location_(location)
    , rotation_(rotation)
    , scale_(scale)
    , opacity_(opacity)
    , path_(std::move(path))
    , calibratedPath_(path_ ? std::move(calibratedPath) : std::nullopt)
{
}

SegmentedNodePointer SegmentedRenderingModelNode::make(std::int64_t tick, QPointF location, double rotation,
    QPointF scale, float opacity, std::optional<platform::geometry::Path> path)
{
    return std::make_shared<const SegmentedRenderingModelNode>(
        tick, location, rotation, scale, opacity, std::move(path));
}

SegmentedNodePointer SegmentedRenderingModelNode::withPath(std::optional<platform::geometry::Path> path) const
{
    return make(tick_, location_, rotation_, scale_, opacity_, std::move(path));
}

SegmentedNodePointer SegmentedRenderingModelNode::withTick(std::int64_t tick) const
{
    return make(tick, location_, rotation_, scale_, opacity_, path_);
}

SegmentedNodePointer SegmentedRenderingModelNode::withOpacity(float opacity) const
{
    return make(tick_, location_, rotation_, scale_, opacity, path_);
}

bool operator==(const SegmentedRenderingModelNode& a, const SegmentedRenderingModelNode& b)
{
    return a.tick_ == b.tick_ && exactlyEqual(a.location_, b.location_) && a.rotation_ == b.rotation_
        && exactlyEqual(a.scale_, b.scale_) && a.opacity_ == b.opacity_ && a.path_ == b.path_;
}

void SegmentedRenderingModelNode::hash(platform::hashing::Hasher& hasher) const
{
    hasher.combine(tick_);
    hashValue(hasher, location_);
    hasher.combine(rotation_);
    hashValue(hasher, scale_);
    hasher.combine(opacity_);
    hashOptionalPath(hasher, path_);
}

} // namespace rendering_model
