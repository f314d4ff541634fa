#include <FennicModel/FennicPath.hpp>

#include <Common/GeometryPoints.hpp>
#include <RenderingModel/BezierPathObject.hpp>

#include <platform/archive/KeyedUnarchiver.hpp>

namespace fennic_model {

FennicPath::FennicPath(bool closed, QPointF leadingPoint, QPointF trailingPoint, platform::geometry::Path cgPath)
    : closed_(closed)
    , leadingPoint_(leadingPoint)
    , trailingPoint_(trailingPoint)
    , cgPath_(std::move(cgPath))
{
}

namespace {

QPointF pointOrInfinity(platform::archive::KeyedDecoder& decoder, QStringView key)
{
    return decoder.containsValue(key) ? decoder.decodePoint(key) : common::infinityPoint();
}

} // namespace

std::shared_ptr<const FennicPath> FennicPath::decode(platform::archive::KeyedDecoder& decoder)
{
    const bool closed = decoder.decodeBool(u"closed");
    const QPointF leadingPoint = pointOrInfinity(decoder, u"leadingPoint");
    const QPointF trailingPoint = pointOrInfinity(decoder, u"trailingPoint");
    const auto bezierPath = decoder.decodeObjectOfClass<rendering_model::BezierPathObject>(u"path");
    if (!bezierPath || !bezierPath->path()) {
        return nullptr;
    }
    return std::make_shared<FennicPath>(closed, leadingPoint, trailingPoint, *bezierPath->path());
}

} // namespace fennic_model
