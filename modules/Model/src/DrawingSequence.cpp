#include <Model/DrawingSequence.hpp>

#include <Model/DrawingElementWrapper.hpp>
#include <Model/TextValues.hpp>

#include <Common/Constants.hpp>

namespace model {

DrawingSequence::DrawingSequence(QUuid id, std::vector<Drawing> drawings, std::int64_t framesPerSecond,
    std::optional<QString> propGuid, platform::geometry::Offset stride)
    : drawings(std::move(drawings))
    , framesPerSecond(framesPerSecond)
    , propGuid(std::move(propGuid))
    , stride(stride)
    , id_(id)
    , persistentStoreId_(PersistentStoreId::make())
{
}

double DrawingSequence::duration() const
{
    if (drawings.size() < 2 || framesPerSecond <= 0) {
        return 0;
    }
    return common::Constants::ticksPerSecond * static_cast<double>(drawings.size())
        / static_cast<double>(framesPerSecond);
}

DrawingSequence DrawingSequence::duplicate(IdMap& idMap) const
{
    const QUuid newId = duplicatedId(idMap, id_);
    std::vector<Drawing> copies;
    copies.reserve(drawings.size());
    for (const Drawing& drawing : drawings) {
        copies.emplace_back(duplicatedId(idMap, drawing.id), drawing.bounds, drawing.elements, drawing.version);
    }
    return DrawingSequence(newId, std::move(copies), framesPerSecond, propGuid, stride);
}

bool operator==(const DrawingSequence& a, const DrawingSequence& b)
{
    return a.id_ == b.id_ && a.drawings == b.drawings && a.framesPerSecond == b.framesPerSecond
        && textEqual(a.propGuid, b.propGuid) && a.stride == b.stride;
}

void DrawingSequence::hash(platform::hashing::Hasher& hasher) const
{
    hashUuid(hasher, id_);
    hasher.combineAll(drawings, framesPerSecond);
    hashText(hasher, propGuid);
    hasher.combine(stride);
}

} // namespace model
