#include "platform/objectstore/ManagedObject.hpp"

#include "ContextCore.hpp"
#include "MainThread.hpp"
#include "ObjectState.hpp"
#include "platform/objectstore/ObjectStoreError.hpp"
#include "platform/objectstore/Schema.hpp"

namespace platform::objectstore {

namespace {

detail::ContextCore& coreOf(const std::unique_ptr<detail::ObjectState>& state)
{
    detail::assertMainThread();
    if (state->context == nullptr) {
        throw ObjectStoreException(ObjectStoreError::objectNotInContext,
            QStringLiteral("The %1 object no longer belongs to a context")
                .arg(QString::fromStdString(state->entity->name)));
    }
    return *state->context;
}

} // namespace

ManagedObject::Init::Init(std::unique_ptr<detail::ObjectState> state)
    : state_(std::move(state))
{
}

ManagedObject::Init::Init(Init&&) noexcept = default;
ManagedObject::Init::~Init() = default;

ManagedObject::ManagedObject(Init init)
    : state_(std::move(init.state_))
{
}

ManagedObject::~ManagedObject() = default;

const Entity& ManagedObject::entity() const
{
    return *state_->entity;
}

const std::string& ManagedObject::entityName() const
{
    return state_->entity->name;
}

ObjectId ManagedObject::objectId() const
{
    return coreOf(state_).objectId(*this);
}

Context* ManagedObject::context() const
{
    return state_->context != nullptr ? state_->context->facade() : nullptr;
}

bool ManagedObject::isInserted() const
{
    return state_->inserted;
}

bool ManagedObject::isDeleted() const
{
    return state_->deleted;
}

bool ManagedObject::isUpdated() const
{
    return state_->updated;
}

bool ManagedObject::hasChanges() const
{
    return state_->hasChanges();
}

bool ManagedObject::isFault() const
{
    return state_->fault;
}

Value ManagedObject::value(std::string_view key) const
{
    return coreOf(state_).value(const_cast<ManagedObject&>(*this), key);
}

void ManagedObject::setValue(std::string_view key, const Value& value)
{
    coreOf(state_).setValue(*this, key, value);
}

std::any ManagedObject::object(std::string_view key) const
{
    return coreOf(state_).objectValue(const_cast<ManagedObject&>(*this), key);
}

void ManagedObject::setObject(std::string_view key, std::any object)
{
    coreOf(state_).setObjectValue(*this, key, std::move(object));
}

std::shared_ptr<ManagedObject> ManagedObject::toOne(std::string_view key) const
{
    return coreOf(state_).toOne(const_cast<ManagedObject&>(*this), key);
}

void ManagedObject::setToOne(std::string_view key, const std::shared_ptr<ManagedObject>& target)
{
    coreOf(state_).setToOne(*this, key, target);
}

std::vector<std::shared_ptr<ManagedObject>> ManagedObject::toMany(std::string_view key) const
{
    return coreOf(state_).toMany(const_cast<ManagedObject&>(*this), key);
}

void ManagedObject::setToMany(std::string_view key, const std::vector<std::shared_ptr<ManagedObject>>& members)
{
    coreOf(state_).setToMany(*this, key, members);
}

void ManagedObject::addToMany(std::string_view key, const std::shared_ptr<ManagedObject>& member)
{
    coreOf(state_).addToMany(*this, key, member, std::nullopt);
}

void ManagedObject::insertIntoToMany(
    std::string_view key, const std::shared_ptr<ManagedObject>& member, std::size_t index)
{
    coreOf(state_).addToMany(*this, key, member, index);
}

void ManagedObject::removeFromToMany(std::string_view key, const std::shared_ptr<ManagedObject>& member)
{
    coreOf(state_).removeFromToMany(*this, key, member);
}

} // namespace platform::objectstore
