#pragma once

#include <platform/cloud/Database.hpp>
#include <platform/cloud/RecordFile.hpp>

#include <QByteArray>
#include <QJsonObject>

#include <optional>
#include <vector>

// The JSON a server container is spoken to with (see HttpsDatabase.hpp), and the checks of what it answers.
namespace platform::cloud::https_wire {

[[nodiscard]] QJsonObject queryRequest(const Query& query, const std::optional<QString>& continuationMarker,
    const std::optional<QStringList>& desiredKeys, const std::optional<int>& resultsLimit);
[[nodiscard]] QJsonObject lookupRequest(const std::vector<RecordID>& recordIDs, const std::optional<QStringList>& desiredKeys);

struct RecordsAnswer {
    std::vector<Record> records;
    std::optional<QString> continuationMarker;
};

// Throws CloudException(recordUnreadable) for anything but {"records": [record...], "continuationMarker"?} with
// well-formed records; CloudException(invalidName) from `readAsset`.
[[nodiscard]] RecordsAnswer readRecordsAnswer(const QByteArray& body, const AssetReader& readAsset);
// Throws CloudException(recordUnreadable) for anything but {"subscriptions": [subscription...]}.
[[nodiscard]] std::vector<Subscription> readSubscriptionsAnswer(const QByteArray& body);

} // namespace platform::cloud::https_wire
