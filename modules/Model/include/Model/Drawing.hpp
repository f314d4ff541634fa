#pragma once

#include <Model/PersistentStoreId.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QRectF>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace model {

class DrawingElementWrapper;

// One frame of vector art. Its content changes show through `version` and `bounds`, which the drawing model
// renews on every change; the elements themselves are left out of equality and hashing (they may not even be
// loaded yet). Code that copies a drawing with elements includes <Model/DrawingElementWrapper.hpp>.
struct Drawing {
    QUuid id;
    // Shared by copies; a new drawing gets a fresh, empty one.
    std::shared_ptr<PersistentStoreId> persistentStoreId = PersistentStoreId::make();
    QRectF bounds;
    // Absent until loaded from the store.
    std::optional<std::vector<DrawingElementWrapper>> elements;
    std::int32_t version = 0;

    Drawing(QUuid id, QRectF bounds, std::optional<std::vector<DrawingElementWrapper>> elements, std::int32_t version);

    // id, version and bounds (exactly).
    friend bool operator==(const Drawing& a, const Drawing& b);
    // id, version, bounds.
    void hash(platform::hashing::Hasher& hasher) const;
};

} // namespace model
