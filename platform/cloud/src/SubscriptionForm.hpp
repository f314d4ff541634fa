#pragma once

#include <platform/cloud/Database.hpp>

#include <QJsonObject>

namespace platform::cloud {

// A saved subscription as JSON: {"id", "recordType", "predicate", "arguments", "options", "contentAvailable"}, the
// form both the folder store and the server use.
[[nodiscard]] QJsonObject writeSubscription(const Subscription& subscription);
// Throws CloudException(recordUnreadable) when the object lacks the id, the record type or the predicate.
[[nodiscard]] Subscription readSubscription(const QJsonObject& object);

} // namespace platform::cloud
