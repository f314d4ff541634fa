#include "platform/objectstore/ObjectStoreError.hpp"

namespace platform::objectstore {

ObjectStoreException::ObjectStoreException(ObjectStoreError error, const QString& description)
    : std::runtime_error(description.toStdString())
    , error_(error)
{
}

} // namespace platform::objectstore
