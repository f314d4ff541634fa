#include <RenderingModel/Keyframe.hpp>

#include "OptionalPathHash.hpp"
#include "PlacementTransform.hpp"

#include <Common/Constants.hpp>
#include <platform/geometry/ValueHash.hpp>

#include <cmath>

namespace rendering_model {

using platform::geometry::exactlyEqual;
using platform::geometry::hashValue;

Keyframe::Keyframe(std::int64_t tick, QPointF anchor, float rotation, QPointF scale, float opacity,
    std::optional<platform::geometry::Path> path, KeyframeRotationStyle rotationStyle, std::int64_t extraRotations,
    float rate)
    : tick_(tick)
    , anchor_(anchor)
    , rotation_(rotation)
    , scale_(scale)
    , opacity_(opacity)
    , path_(std::move(path))
    , rotationStyle_(rotationStyle)
    , extraRotations_(extraRotations)
    , rate_(rate)
{
}

KeyframePointer Keyframe::make(std::int64_t tick, QPointF anchor, float rotation, QPointF scale, float opacity,
    std::optional<platform::geometry::Path> path, KeyframeRotationStyle rotationStyle, std::int64_t extraRotations,
    float rate)
{
    return std::make_shared<const Keyframe>(
        tick, anchor, rotation, scale, opacity, std::move(path), rotationStyle, extraRotations, rate);
}

QTransform Keyframe::transform(const Keyframe& next, double percent) const
{
    const graphics::CalibratedPath* calibrated = calibratedPath();
    const auto locationAndAngle = calibrated ? calibrated->pointAndAngleAtPercent(percent) : std::nullopt;
    if (!locationAndAngle) {
        return {};
    }
    const QPointF scale = interpolate(scale_, next.scale_, percent);
    return placementTransform(locationAndAngle->first, rotation(next, percent), scale, anchor_);
}

double Keyframe::rotation(const Keyframe& next, double percent) const
{
    constexpr double twoPi = common::Constants::twoPi;
    const double a = rotation_;
    const double b = next.rotation_;
    const double turns = static_cast<double>(extraRotations_) * twoPi;
    switch (rotationStyle_) {
    case KeyframeRotationStyle::defaultStyle:
        return interpolate(a, b, percent);
    case KeyframeRotationStyle::clockwise: {
        const double end = (next.rotation_ < rotation_ ? b + twoPi : b) + turns;
        return a + (end - a) * percent;
    }
    case KeyframeRotationStyle::counterclockwise: {
        const double end = (rotation_ < next.rotation_ ? b - twoPi : b) - turns;
        return a + (end - a) * percent;
    }
    case KeyframeRotationStyle::alongPath: {
        const graphics::CalibratedPath* calibrated = calibratedPath();
        const auto locationAndAngle = calibrated ? calibrated->pointAndAngleAtPercent(percent) : std::nullopt;
        if (!locationAndAngle) {
            return a;
        }
        const double result = a + locationAndAngle->second - calibrated->startAngle();
        return std::isnan(result) ? 0.0 : result;
    }
    }
    return a;
}

bool operator==(const Keyframe& a, const Keyframe& b)
{
    return a.tick_ == b.tick_ && exactlyEqual(a.anchor_, b.anchor_) && a.rotation_ == b.rotation_
        && exactlyEqual(a.scale_, b.scale_) && a.opacity_ == b.opacity_ && a.rotationStyle_ == b.rotationStyle_
        && a.extraRotations_ == b.extraRotations_ && a.rate_ == b.rate_ && a.path_ == b.path_;
}

void Keyframe::hash(platform::hashing::Hasher& hasher) const
{
    hasher.combine(tick_);
    hashValue(hasher, anchor_);
    hasher.combine(rotation_);
    hashValue(hasher, scale_);
    hasher.combine(opacity_);
    rendering_model::hash(hasher, rotationStyle_);
    hasher.combine(extraRotations_);
    hasher.combine(rate_);
    hashOptionalPath(hasher, path_);
}

} // namespace rendering_model
