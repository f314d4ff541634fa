#include <Model/VideoElement.hpp>

#include <Model/TextValues.hpp>

#include <platform/geometry/ValueHash.hpp>

namespace model {

VideoElement::VideoElement(QUuid id, QRectF bounds, double duration, QTransform transform)
    : bounds(bounds)
    , duration(duration)
    , transform(transform)
    , id_(id)
    , persistentStoreId_(PersistentStoreId::make())
{
}

VideoElement VideoElement::duplicate(IdMap& idMap) const
{
    idMap[id_] = id_;
    return *this;
}

bool operator==(const VideoElement& a, const VideoElement& b)
{
    return a.id_ == b.id_ && platform::geometry::exactlyEqual(a.bounds, b.bounds) && a.duration == b.duration
        && platform::geometry::exactlyEqual(a.transform, b.transform);
}

void VideoElement::hash(platform::hashing::Hasher& hasher) const
{
    hashUuid(hasher, id_);
    platform::geometry::hashValue(hasher, bounds);
    hasher.combine(duration);
    platform::geometry::hashValue(hasher, transform);
}

} // namespace model
