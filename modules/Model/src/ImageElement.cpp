#include <Model/ImageElement.hpp>

#include <Model/TextValues.hpp>

#include <platform/geometry/ValueHash.hpp>

namespace model {

ImageElement::ImageElement(QUuid id, QRectF bounds)
    : bounds(bounds)
    , id_(id)
    , persistentStoreId_(PersistentStoreId::make())
{
}

ImageElement ImageElement::duplicate(IdMap& idMap) const
{
    idMap[id_] = id_;
    return *this;
}

bool operator==(const ImageElement& a, const ImageElement& b)
{
    return a.id_ == b.id_ && platform::geometry::exactlyEqual(a.bounds, b.bounds);
}

void ImageElement::hash(platform::hashing::Hasher& hasher) const
{
    hashUuid(hasher, id_);
    platform::geometry::hashValue(hasher, bounds);
}

} // namespace model
