#include <Model/Composition.hpp>

#include <Model/ComposedElement.hpp>
#include <Model/TextValues.hpp>

#include <platform/geometry/ValueHash.hpp>

#include <algorithm>

namespace model {

bool Composition::isCanvasFrameWithinBounds(const QRectF& frame)
{
    const auto side = [](double length) { return length >= smallestCanvasSide && length <= largestCanvasSide; };
    const auto origin = [](double at) { return at >= -largestCanvasSide && at <= largestCanvasSide; };
    return side(frame.width()) && side(frame.height()) && origin(frame.x()) && origin(frame.y());
}

Composition::Composition(
    QRectF canvasFrame, std::vector<ComposedElement> composedElements, QUuid id, std::optional<QString> propGuid)
    : canvasFrame(canvasFrame)
    , composedElements(std::move(composedElements))
    , duration(0)
    , propGuid(std::move(propGuid))
    , id_(id)
    , persistentStoreId_(PersistentStoreId::make())
{
    std::stable_sort(this->composedElements.begin(), this->composedElements.end(),
        [](const ComposedElement& a, const ComposedElement& b) { return a < b; });
    std::int64_t latestEnd = 0;
    for (const ComposedElement& layer : this->composedElements) {
        latestEnd = std::max(latestEnd, layer.endTick());
    }
    duration = static_cast<double>(latestEnd);
}

Composition::Composition(const Composition& other) = default;
Composition::Composition(Composition&& other) noexcept = default;
Composition& Composition::operator=(const Composition& other) = default;
Composition& Composition::operator=(Composition&& other) noexcept = default;
Composition::~Composition() = default;

bool operator==(const Composition& a, const Composition& b)
{
    return a.id_ == b.id_ && platform::geometry::exactlyEqual(a.canvasFrame, b.canvasFrame)
        && a.composedElements == b.composedElements && a.duration == b.duration && textEqual(a.propGuid, b.propGuid);
}

void Composition::hash(platform::hashing::Hasher& hasher) const
{
    hashUuid(hasher, id_);
    platform::geometry::hashValue(hasher, canvasFrame);
    hasher.combineAll(composedElements, duration);
    hashText(hasher, propGuid);
}

} // namespace model
