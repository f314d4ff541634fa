#pragma once

#include <platform/objectstore/FetchRequest.hpp>
#include <platform/objectstore/ManagedObject.hpp>
#include <platform/objectstore/ObjectId.hpp>
#include <platform/objectstore/ObjectStoreError.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::objectstore {

namespace detail {
class ContextCore;
}

// The one context of a store, used on the main thread only (asserted in debug builds). It keeps one live
// object per row (identity map), tracks inserts, updates and deletes, and writes them in one transaction.
class Context {
public:
    explicit Context(std::unique_ptr<detail::ContextCore> core);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // A new object of the named entity with a temporary ID; its awakeFromInsert() has run.
    std::shared_ptr<ManagedObject> insert(std::string_view entityName);
    // Marks the object deleted and applies the delete rules of its relationships at once.
    void deleteObject(const std::shared_ptr<ManagedObject>& object);

    [[nodiscard]] bool hasChanges() const;
    [[nodiscard]] std::vector<std::shared_ptr<ManagedObject>> insertedObjects() const;
    [[nodiscard]] std::vector<std::shared_ptr<ManagedObject>> updatedObjects() const;
    [[nodiscard]] std::vector<std::shared_ptr<ManagedObject>> deletedObjects() const;

    // Writes every change in one transaction; inserted objects get permanent IDs, deleted ones leave the
    // context, and didSave() runs for each saved object after the commit. On failure throws
    // ObjectStoreException (saveFailed, transformFailed) and the context keeps all its changes.
    void save();
    // Drops unsaved inserts, restores attributes and relationships, and revives deleted objects: every
    // object returns to its saved state (as a fault, loaded again on first use).
    void rollback();
    // Turns an object without unsaved changes back into a fault, releasing its values. An object with
    // changes keeps them (discarding one object's changes alone would leave its partners out of step).
    void refresh(const std::shared_ptr<ManagedObject>& object);
    // Runs the work at once on the calling (main) thread; calls may nest.
    void performAndWait(const std::function<void()>& work);

    // The object of an ID of this store; throws ObjectStoreException(objectNotFound) when its row does not
    // exist (or the ID is temporary and its object is no longer unsaved here).
    std::shared_ptr<ManagedObject> object(const ObjectId& id);
    // The ID a URI names, once its object is known to exist; throws invalidObjectUri or objectNotFound.
    ObjectId objectIdForUri(const QString& uri);

    std::vector<std::shared_ptr<ManagedObject>> fetch(const FetchRequest& request);
    std::size_t count(const FetchRequest& request);

    [[nodiscard]] const QString& storeIdentifier() const;

private:
    std::unique_ptr<detail::ContextCore> core_;
};

} // namespace platform::objectstore
