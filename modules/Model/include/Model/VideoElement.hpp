#pragma once

#include <Model/ComposableElementType.hpp>
#include <Model/ElementKinds.hpp>
#include <Model/PersistentStoreId.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QRectF>
#include <QTransform>
#include <QUuid>

#include <memory>

namespace model {

// A video clip; its media live outside the record, keyed by the id.
class VideoElement {
public:
    VideoElement(QUuid id, QRectF bounds, double duration, QTransform transform);

    [[nodiscard]] const QUuid& id() const { return id_; }
    [[nodiscard]] const std::shared_ptr<PersistentStoreId>& persistentStoreId() const { return persistentStoreId_; }

    // The clip's frame rectangle in element coordinates.
    QRectF bounds;
    // Length of the clip in ticks.
    double duration;
    // The clip's display transform (its video track's preferred transform); affine terms only.
    QTransform transform;

    [[nodiscard]] static constexpr ComposableElementType elementType() { return ComposableElementType::videoElement; }

    // Keeps its id, recorded as id -> id; the copy shares the store identifier.
    [[nodiscard]] VideoElement duplicate(IdMap& idMap) const;

    // id, bounds, duration, the six transform terms (exactly; -0 equals 0).
    friend bool operator==(const VideoElement& a, const VideoElement& b);
    void hash(platform::hashing::Hasher& hasher) const;

private:
    QUuid id_;
    std::shared_ptr<PersistentStoreId> persistentStoreId_;
};

} // namespace model
