#include <Model/PDFElement.hpp>

#include <Model/TextValues.hpp>

#include <platform/geometry/ValueHash.hpp>

namespace model {

PDFElement::PDFElement(
    QUuid id, QRectF bounds, std::int64_t pageCount, std::optional<std::vector<PDFPageTick>> pageTicks)
    : bounds(bounds)
    , pageCount(pageCount)
    , pageTicks(std::move(pageTicks))
    , id_(id)
    , persistentStoreId_(PersistentStoreId::make())
{
}

PDFElement PDFElement::duplicate(IdMap& idMap) const
{
    idMap[id_] = id_;
    return *this;
}

bool operator==(const PDFElement& a, const PDFElement& b)
{
    return a.id_ == b.id_ && platform::geometry::exactlyEqual(a.bounds, b.bounds) && a.pageCount == b.pageCount
        && a.pageTicks == b.pageTicks;
}

void PDFElement::hash(platform::hashing::Hasher& hasher) const
{
    hashUuid(hasher, id_);
    platform::geometry::hashValue(hasher, bounds);
    hasher.combineAll(pageCount, pageTicks);
}

} // namespace model
