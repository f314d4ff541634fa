#include "platform/objectstore/Context.hpp"

#include "ContextCore.hpp"
#include "MainThread.hpp"

namespace platform::objectstore {

Context::Context(std::unique_ptr<detail::ContextCore> core)
    : core_(std::move(core))
{
    core_->setFacade(this);
}

Context::~Context() = default;

std::shared_ptr<ManagedObject> Context::insert(std::string_view entityName)
{
    return core_->insert(entityName);
}

void Context::deleteObject(const std::shared_ptr<ManagedObject>& object)
{
    if (object != nullptr) {
        core_->deleteObject(*object);
    }
}

bool Context::hasChanges() const
{
    detail::assertMainThread();
    return core_->hasChanges();
}

std::vector<std::shared_ptr<ManagedObject>> Context::insertedObjects() const
{
    return core_->changedObjects([](const detail::ObjectState& s) { return s.inserted && !s.deleted; });
}

std::vector<std::shared_ptr<ManagedObject>> Context::updatedObjects() const
{
    return core_->changedObjects([](const detail::ObjectState& s) { return s.updated && !s.deleted; });
}

std::vector<std::shared_ptr<ManagedObject>> Context::deletedObjects() const
{
    return core_->changedObjects([](const detail::ObjectState& s) { return s.deleted && !s.inserted; });
}

void Context::save()
{
    core_->save();
}

void Context::rollback()
{
    core_->rollback();
}

void Context::refresh(const std::shared_ptr<ManagedObject>& object)
{
    if (object != nullptr) {
        core_->refresh(*object);
    }
}

void Context::performAndWait(const std::function<void()>& work)
{
    detail::assertMainThread();
    work();
}

std::shared_ptr<ManagedObject> Context::object(const ObjectId& id)
{
    return core_->object(id);
}

ObjectId Context::objectIdForUri(const QString& uri)
{
    return core_->objectIdForUri(uri);
}

std::vector<std::shared_ptr<ManagedObject>> Context::fetch(const FetchRequest& request)
{
    return core_->fetch(request);
}

std::size_t Context::count(const FetchRequest& request)
{
    return core_->fetch(request).size();
}

const QString& Context::storeIdentifier() const
{
    return core_->storeIdentifier();
}

} // namespace platform::objectstore
