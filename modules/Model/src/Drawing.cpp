#include <Model/Drawing.hpp>

#include <Model/DrawingElementWrapper.hpp>
#include <Model/TextValues.hpp>

#include <platform/geometry/ValueHash.hpp>

namespace model {

Drawing::Drawing(
    QUuid id, QRectF bounds, std::optional<std::vector<DrawingElementWrapper>> elements, std::int32_t version)
    : id(id)
    , bounds(bounds)
    , elements(std::move(elements))
    , version(version)
{
}

bool operator==(const Drawing& a, const Drawing& b)
{
    return a.id == b.id && a.version == b.version && platform::geometry::exactlyEqual(a.bounds, b.bounds);
}

void Drawing::hash(platform::hashing::Hasher& hasher) const
{
    hashUuid(hasher, id);
    hasher.combine(version);
    platform::geometry::hashValue(hasher, bounds);
}

} // namespace model
