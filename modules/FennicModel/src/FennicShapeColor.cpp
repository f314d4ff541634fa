#include <FennicModel/FennicShapeColor.hpp>

#include "DecodingSupport.hpp"

#include <Common/GeometryPoints.hpp>

#include <QtGlobal>

namespace fennic_model {

void FennicShapeColor::encode(platform::archive::KeyedEncoder&) const
{
    qFatal("ABSTRACT");
}

std::shared_ptr<const FennicShapeColor> FennicShapeColor::decode(platform::archive::KeyedDecoder&)
{
    return std::make_shared<FennicShapeColor>();
}

std::shared_ptr<const FennicSolidShapeColor> FennicSolidShapeColor::decode(platform::archive::KeyedDecoder& decoder)
{
    std::optional<QColor> color = decoder.decodeColor(u"color");
    if (!color) {
        return nullptr;
    }
    return std::make_shared<FennicSolidShapeColor>(*color);
}

std::shared_ptr<const FennicGradientColorNode> FennicGradientColorNode::decode(platform::archive::KeyedDecoder& decoder)
{
    std::optional<QColor> color = decoder.decodeColor(u"c");
    if (!color) {
        return nullptr;
    }
    return std::make_shared<FennicGradientColorNode>(*color, decoder.decodeFloat(u"x"));
}

FennicGradientShapeColor::FennicGradientShapeColor(std::vector<std::shared_ptr<const FennicGradientColorNode>> nodes,
    FennicGradientType type, QPointF point0, QPointF point1)
    : nodes_(std::move(nodes))
    , type_(type)
    , point0_(point0)
    , point1_(point1)
{
}

double FennicGradientShapeColor::radius() const
{
    if (!radius_) {
        radius_ = common::distance(point0_, point1_);
    }
    return *radius_;
}

std::shared_ptr<const FennicGradientShapeColor> FennicGradientShapeColor::decode(
    platform::archive::KeyedDecoder& decoder)
{
    auto nodes = decoder.decodeArrayOfObjectsOfClass<FennicGradientColorNode>(u"nodes");
    if (!nodes || nodes->empty()) {
        return nullptr;
    }
    for (const auto& node : *nodes) {
        if (!node) {
            return nullptr;
        }
    }
    const std::int64_t type = decoder.decodeInt(u"type");
    if (type != 0 && type != 1) {
        return nullptr;
    }
    const QPointF point0 = decoder.decodePoint(u"pt0");
    const QPointF point1 = decoder.decodePoint(u"pt1");
    if (!detail::isFinite(point0) || !detail::isFinite(point1)) {
        return nullptr;
    }
    return std::make_shared<FennicGradientShapeColor>(
        std::move(*nodes), static_cast<FennicGradientType>(type), point0, point1);
}

} // namespace fennic_model
