#pragma once

#include "platform/objectstore/Value.hpp"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::objectstore {
class ManagedObject;
struct Entity;
} // namespace platform::objectstore

namespace platform::objectstore::detail {

class ContextCore;

// One side of one relationship as the context knows it. Not loaded: read from the rows on first use.
// Once loaded it is the truth for that side; every change keeps the inverse side loaded and in step.
struct RelationshipState {
    bool loaded = false;
    std::shared_ptr<ManagedObject> target;
    std::vector<std::shared_ptr<ManagedObject>> members;
    // An ordered member list whose positions must be written at the next save.
    bool orderChanged = false;
};

struct ObjectState {
    ContextCore* context = nullptr;
    const Entity* entity = nullptr;
    std::int64_t rowid = 0; // 0 until the first save
    std::int64_t temporaryNumber = 0;
    bool fault = true;
    bool inserted = false;
    bool deleted = false;
    bool updated = false;
    bool listedAsChanged = false;
    std::vector<Value> values; // per attribute slot
    std::vector<std::any> objects; // per attribute slot, for transformable and transient attributes
    // Foreign keys as read from the row, per relationship slot; used until the relationship is loaded.
    std::vector<std::optional<std::int64_t>> foreignKeys;
    std::vector<RelationshipState> relationships;

    [[nodiscard]] bool hasChanges() const { return inserted || deleted || updated; }
};

} // namespace platform::objectstore::detail
