#include "SubscriptionForm.hpp"

#include <platform/cloud/CloudError.hpp>

#include <QJsonArray>

namespace platform::cloud {

QJsonObject writeSubscription(const Subscription& subscription)
{
    return QJsonObject { { QStringLiteral("id"), subscription.subscriptionID },
        { QStringLiteral("recordType"), subscription.recordType },
        { QStringLiteral("predicate"), subscription.predicate.format() },
        { QStringLiteral("arguments"), QJsonArray::fromVariantList(subscription.predicate.arguments()) },
        { QStringLiteral("options"), subscription.options },
        { QStringLiteral("contentAvailable"), subscription.shouldSendContentAvailable } };
}

Subscription readSubscription(const QJsonObject& object)
{
    if (!object.value(QStringLiteral("id")).isString() || !object.value(QStringLiteral("recordType")).isString()
        || !object.value(QStringLiteral("predicate")).isString()) {
        throw CloudException(CloudError::recordUnreadable, "a subscription needs an id, a record type and a predicate");
    }
    QVariantList arguments;
    for (const auto& argument : object.value(QStringLiteral("arguments")).toArray()) {
        arguments.append(argument.toVariant());
    }
    return Subscription { object.value(QStringLiteral("id")).toString(),
        object.value(QStringLiteral("recordType")).toString(),
        Predicate(object.value(QStringLiteral("predicate")).toString(), arguments),
        object.value(QStringLiteral("options")).toInt(), object.value(QStringLiteral("contentAvailable")).toBool() };
}

} // namespace platform::cloud
