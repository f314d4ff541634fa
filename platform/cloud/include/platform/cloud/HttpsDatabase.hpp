#pragma once

#include <platform/cloud/Database.hpp>

#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

namespace platform::cloud {

// A container on a server: its https URL and the token that opens it.
struct HttpsContainer {
    QUrl url;
    QString token;
};

// What the server may send at most, and how long a transfer may stall.
struct HttpsLimits {
    qint64 maxAnswerBytes = 8 * 1024 * 1024;
    qint64 maxAssetBytes = 64 * 1024 * 1024;
    std::chrono::milliseconds transferTimeout { 30000 };
};

// A database on a server, spoken to in JSON over HTTPS:
//   POST <url>/records/query  {"recordType", "predicate": {"format", "arguments": [value...]}, "sortBy": [{"key",
//                              "ascending"}...], "continuationMarker"?, "desiredKeys"?, "resultsLimit"?}
//                             → {"records": [record...], "continuationMarker"?}
//   POST <url>/records/lookup {"records": [{"recordName"}...], "desiredKeys"?} → {"records": [record...]}
//                             (records not found are left out)
//   GET  <url>/subscriptions  → {"subscriptions": [subscription...]}
//   POST <url>/subscriptions  subscription → any JSON object
// A record is {"recordName", "recordType", "fields"}, fields and argument values in the form of RecordFile.hpp, except
// that an asset is the https URL of its file (absolute, or relative to the container's), downloaded into a folder of
// the database's own (kept while it lives) before the operation completes; a file that cannot be had is an asset
// without a local file, and the operation reports the error. Every request carries "Authorization: Bearer <token>",
// a download only to the container's own host. Certificates are checked, redirects are not followed, answers and
// files beyond the limits are refused, and every answer is checked before use: CloudException(storeUnavailable) for
// transport and HTTP failures, (recordUnreadable) for malformed answers. The server sends no notifications.
// Requests run on the application's thread; callbacks run on the shared background queue, one operation's at a time.
class HttpsDatabase final : public Database {
public:
    // Throws CloudException(notConfigured) unless the URL is an https URL with a host and the token is not empty.
    explicit HttpsDatabase(HttpsContainer container, HttpsLimits limits = {});
    ~HttpsDatabase() override;

    void add(FetchRecordsOperation operation) override;
    void add(QueryOperation operation) override;
    void fetchAllSubscriptions(
        std::function<void(std::optional<std::vector<Subscription>>, std::exception_ptr)> completion) override;
    void save(Subscription subscription, std::function<void(std::exception_ptr)> completion) override;
    [[nodiscard]] reactive::Observable<QueryNotification> notifications() const override;

    class Session;

private:
    std::shared_ptr<Session> session_;
};

} // namespace platform::cloud
