#pragma once

#include <Model/ComposableElementType.hpp>
#include <Model/Drawing.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <Model/ElementKinds.hpp>
#include <Model/PersistentStoreId.hpp>

#include <platform/geometry/Offset.hpp>
#include <platform/hashing/Hasher.hpp>

#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace model {

// An animated vector drawing: one drawing per frame, played at framesPerSecond.
class DrawingSequence {
public:
    DrawingSequence(QUuid id, std::vector<Drawing> drawings, std::int64_t framesPerSecond,
        std::optional<QString> propGuid, platform::geometry::Offset stride);

    [[nodiscard]] const QUuid& id() const { return id_; }
    [[nodiscard]] const std::shared_ptr<PersistentStoreId>& persistentStoreId() const { return persistentStoreId_; }

    // The frames in playing order.
    std::vector<Drawing> drawings;
    std::int64_t framesPerSecond;
    // The library prop the sequence was made from; absent when none.
    std::optional<QString> propGuid;
    // Kept with the sequence, compared and hashed, not interpreted here.
    platform::geometry::Offset stride;

    [[nodiscard]] static constexpr ComposableElementType elementType()
    {
        return ComposableElementType::drawingSequence;
    }

    // Ticks the sequence lasts: 60 x drawings / framesPerSecond; 0 for a still (fewer than two drawings) and for a
    // frame rate that is not positive (imported or damaged data), which has no length to play.
    [[nodiscard]] double duration() const;

    // A copy under a fresh id whose drawings get fresh ids and store identifiers as well; the map receives the
    // sequence's pair first, then one per drawing in frame order.
    [[nodiscard]] DrawingSequence duplicate(IdMap& idMap) const;

    // id, drawings (by id, version and bounds), framesPerSecond, propGuid, stride.
    friend bool operator==(const DrawingSequence& a, const DrawingSequence& b);
    void hash(platform::hashing::Hasher& hasher) const;

private:
    QUuid id_;
    std::shared_ptr<PersistentStoreId> persistentStoreId_;
};

} // namespace model
