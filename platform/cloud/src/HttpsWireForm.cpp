#include "HttpsWireForm.hpp"

#include "SubscriptionForm.hpp"

#include <platform/cloud/CloudError.hpp>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace platform::cloud::https_wire {
namespace {

[[noreturn]] void unreadable(const char* detail)
{
    throw CloudException(CloudError::recordUnreadable, detail);
}

// A predicate's argument in the form of a field's value.
QJsonObject writeArgument(const QVariant& argument)
{
    if (argument.metaType() == QMetaType::fromType<Reference>()) {
        return writeFieldValue(argument.value<Reference>());
    }
    switch (argument.metaType().id()) {
    case QMetaType::QString:
        return writeFieldValue(argument.toString());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return writeFieldValue(static_cast<std::int64_t>(argument.toLongLong()));
    case QMetaType::Double:
        return writeFieldValue(argument.toDouble());
    case QMetaType::QDateTime:
        return writeFieldValue(argument.toDateTime());
    case QMetaType::QByteArray:
        return writeFieldValue(argument.toByteArray());
    default:
        throw CloudException(CloudError::invalidQuery, "a predicate argument of a type the server cannot take");
    }
}

QJsonObject parseObject(const QByteArray& body)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        unreadable("the server's answer is not a JSON object");
    }
    return document.object();
}

QJsonArray arrayOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray()) {
        throw CloudException(CloudError::recordUnreadable, "the server's answer has no list " + key.toStdString());
    }
    return value.toArray();
}

} // namespace

QJsonObject queryRequest(const Query& query, const std::optional<QString>& continuationMarker,
    const std::optional<QStringList>& desiredKeys, const std::optional<int>& resultsLimit)
{
    QJsonArray arguments;
    for (const QVariant& argument : query.predicate.arguments()) {
        arguments.append(writeArgument(argument));
    }
    QJsonArray sortBy;
    for (const SortDescriptor& sort : query.sortDescriptors) {
        sortBy.append(QJsonObject { { QStringLiteral("key"), sort.key }, { QStringLiteral("ascending"), sort.ascending } });
    }
    QJsonObject request { { QStringLiteral("recordType"), query.recordType },
        { QStringLiteral("predicate"),
            QJsonObject { { QStringLiteral("format"), query.predicate.format() }, { QStringLiteral("arguments"), arguments } } },
        { QStringLiteral("sortBy"), sortBy } };
    if (continuationMarker) {
        request.insert(QStringLiteral("continuationMarker"), *continuationMarker);
    }
    if (desiredKeys) {
        request.insert(QStringLiteral("desiredKeys"), QJsonArray::fromStringList(*desiredKeys));
    }
    if (resultsLimit) {
        request.insert(QStringLiteral("resultsLimit"), *resultsLimit);
    }
    return request;
}

QJsonObject lookupRequest(const std::vector<RecordID>& recordIDs, const std::optional<QStringList>& desiredKeys)
{
    QJsonArray records;
    for (const RecordID& id : recordIDs) {
        records.append(QJsonObject { { QStringLiteral("recordName"), id.recordName } });
    }
    QJsonObject request { { QStringLiteral("records"), records } };
    if (desiredKeys) {
        request.insert(QStringLiteral("desiredKeys"), QJsonArray::fromStringList(*desiredKeys));
    }
    return request;
}

RecordsAnswer readRecordsAnswer(const QByteArray& body, const AssetReader& readAsset)
{
    const QJsonObject answer = parseObject(body);
    RecordsAnswer read;
    for (const QJsonValue& value : arrayOf(answer, QStringLiteral("records"))) {
        const QJsonObject object = value.toObject();
        const QJsonValue name = object.value(QStringLiteral("recordName"));
        if (!value.isObject() || !name.isString() || name.toString().isEmpty()) {
            unreadable("a record of the server's answer has no name");
        }
        read.records.push_back(readRecordObject(object, RecordID { name.toString() }, readAsset));
    }
    const QJsonValue marker = answer.value(QStringLiteral("continuationMarker"));
    if (marker.isString() && !marker.toString().isEmpty()) {
        read.continuationMarker = marker.toString();
    } else if (!marker.isUndefined() && !marker.isNull()) {
        unreadable("the server's continuation marker is not text");
    }
    return read;
}

std::vector<Subscription> readSubscriptionsAnswer(const QByteArray& body)
{
    std::vector<Subscription> subscriptions;
    for (const QJsonValue& value : arrayOf(parseObject(body), QStringLiteral("subscriptions"))) {
        if (!value.isObject()) {
            unreadable("a subscription of the server's answer is not an object");
        }
        subscriptions.push_back(readSubscription(value.toObject()));
    }
    return subscriptions;
}

} // namespace platform::cloud::https_wire
