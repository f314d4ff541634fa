#include <platform/cloud/CloudError.hpp>
#include <platform/cloud/HttpsDatabase.hpp>

#include "HttpsWireForm.hpp"
#include "SubscriptionForm.hpp"

#include <platform/async/Queue.hpp>
#include <platform/files/StandardFolders.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <iterator>
#include <set>

namespace platform::cloud {
namespace {

std::exception_ptr failure(CloudError code, const std::string& detail)
{
    return std::make_exception_ptr(CloudException(code, detail));
}

bool isHttpsURL(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// Where a session keeps the files it downloads: a folder of its own inside the application's temporary folder.
QString downloadsParent()
{
    try {
        return files::temporaryFolder();
    } catch (const std::exception&) {
        return QDir::tempPath();
    }
}

// A file that could not be downloaded makes an asset without a local file, as in the folder store.
void dropMissingAssetFiles(Record& record)
{
    const auto present = [](const Asset& asset) {
        return asset.localFile && QFileInfo(*asset.localFile).isFile() ? asset : Asset {};
    };
    for (const auto& [key, value] : std::map<QString, FieldValue>(record.fields())) {
        if (const auto* asset = std::get_if<Asset>(&value)) {
            record.set(key, present(*asset));
        } else if (const auto* assets = std::get_if<std::vector<Asset>>(&value)) {
            std::vector<Asset> kept;
            std::transform(assets->begin(), assets->end(), std::back_inserter(kept), present);
            record.set(key, kept);
        }
    }
}

struct Download {
    QUrl url;
    QString file;
};

} // namespace

class HttpsDatabase::Session : public std::enable_shared_from_this<Session> {
public:
    Session(HttpsContainer container, HttpsLimits limits)
        : container_(std::move(container))
        , limits_(limits)
        , downloads_(QDir(downloadsParent()).filePath(QStringLiteral("CloudAssets-XXXXXX")))
        , network_(new QNetworkAccessManager)
    {
        network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        network_->setAutoDeleteReplies(true);
        if (QCoreApplication* application = QCoreApplication::instance()) {
            if (network_->thread() != application->thread()) {
                network_->moveToThread(application->thread());
            }
        }
    }

    // Sends a request (a GET without a body) and hands the answer's bytes, or the error, to `done` on the shared
    // background queue.
    void send(const QString& path, std::optional<QJsonObject> body,
        std::function<void(QByteArray, std::exception_ptr)> done)
    {
        onNetworkThread([self = shared_from_this(), path, body = std::move(body), done = std::move(done)] {
            QNetworkRequest request(self->endpoint(path));
            request.setRawHeader("Authorization", "Bearer " + self->container_.token.toUtf8());
            request.setTransferTimeout(static_cast<int>(self->limits_.transferTimeout.count()));
            QNetworkReply* reply = nullptr;
            if (body) {
                request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
                reply = self->network_->post(request, QJsonDocument(*body).toJson(QJsonDocument::Compact));
            } else {
                reply = self->network_->get(request);
            }
            auto answer = std::make_shared<QByteArray>();
            receive(reply, self->limits_.maxAnswerBytes,
                [answer](const QByteArray& chunk) {
                    answer->append(chunk);
                    return true;
                },
                [answer, done](std::exception_ptr error) {
                    async::globalQueue().async([answer, done, error] { done(error ? QByteArray() : *answer, error); });
                });
        });
    }

    // An asset value of an answer: the file it will be downloaded into, the download noted in `downloads`.
    [[nodiscard]] AssetReader assetReader(std::vector<Download>& downloads) const
    {
        return [this, &downloads](const QJsonValue& value) {
            const QUrl url = QUrl(containerFolder()).resolved(QUrl(value.toString()));
            if (!value.isString() || value.toString().isEmpty() || !isHttpsURL(url)) {
                throw CloudException(CloudError::invalidName, "an asset of the server's answer is not an https URL");
            }
            const QString file
                = QDir(downloads_.path()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
            downloads.push_back(Download { url, file });
            return Asset { file };
        };
    }

    // Downloads every file, then calls `done` on the shared background queue with the first error, if any. A file
    // that could not be had is removed.
    void download(std::vector<Download> downloads, std::function<void(std::exception_ptr)> done)
    {
        if (downloads.empty()) {
            done(nullptr);
            return;
        }
        if (!downloads_.isValid()) {
            done(failure(CloudError::storeUnavailable, "no folder for the downloaded files"));
            return;
        }
        onNetworkThread([self = shared_from_this(), downloads = std::move(downloads), done = std::move(done)] {
            struct Progress {
                std::size_t remaining;
                std::exception_ptr error;
            };
            auto progress = std::make_shared<Progress>(Progress { downloads.size(), nullptr });
            for (const Download& each : downloads) {
                QNetworkRequest request(each.url);
                if (self->isContainerOrigin(each.url)) {
                    request.setRawHeader("Authorization", "Bearer " + self->container_.token.toUtf8());
                }
                request.setTransferTimeout(static_cast<int>(self->limits_.transferTimeout.count()));
                auto file = std::make_shared<QFile>(each.file);
                const bool opened = file->open(QIODevice::WriteOnly);
                QNetworkReply* reply = self->network_->get(request);
                receive(reply, self->limits_.maxAssetBytes,
                    [file, opened](const QByteArray& chunk) { return opened && file->write(chunk) == chunk.size(); },
                    [file, progress, done](std::exception_ptr error) {
                        file->close();
                        if (error) {
                            file->remove();
                            if (!progress->error) {
                                progress->error = error;
                            }
                        }
                        if (--progress->remaining == 0) {
                            async::globalQueue().async([done, error = progress->error] { done(error); });
                        }
                    });
            }
        });
    }

private:
    template <typename Work> void onNetworkThread(Work work)
    {
        QMetaObject::invokeMethod(network_.get(), std::move(work), Qt::QueuedConnection);
    }

    // Reads a reply through `write`, refusing more than `limit` bytes, redirects and statuses other than 2xx.
    static void receive(QNetworkReply* reply, qint64 limit, std::function<bool(const QByteArray&)> write,
        std::function<void(std::exception_ptr)> finished)
    {
        struct Reading {
            qint64 received = 0;
            std::exception_ptr refused;
        };
        auto reading = std::make_shared<Reading>();
        const auto refuse = [reply, reading](const std::string& why) {
            if (!reading->refused) {
                reading->refused = failure(CloudError::storeUnavailable, why);
                reply->abort();
            }
        };
        const auto take = [reply, reading, limit, write, refuse] {
            const QByteArray chunk = reply->readAll();
            reading->received += chunk.size();
            if (reading->received > limit) {
                refuse("the server sent more than " + std::to_string(limit) + " bytes");
            } else if (!chunk.isEmpty() && !write(chunk)) {
                refuse("a downloaded file could not be written");
            }
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, refuse] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > limit) {
                refuse("the server announced more than " + std::to_string(limit) + " bytes");
            }
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, reading, take, finished] {
            if (!reading->refused && reply->error() == QNetworkReply::NoError) {
                take();
            }
            if (reading->refused) {
                finished(reading->refused);
                return;
            }
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->error() != QNetworkReply::NoError) {
                finished(failure(CloudError::storeUnavailable, reply->errorString().toStdString()));
            } else if (status < 200 || status > 299) {
                finished(failure(CloudError::storeUnavailable, "the server answered HTTP " + std::to_string(status)));
            } else {
                finished(nullptr);
            }
        });
    }

    [[nodiscard]] QString containerFolder() const
    {
        QString url = container_.url.toString(QUrl::StripTrailingSlash);
        return url + QLatin1Char('/');
    }
    [[nodiscard]] QUrl endpoint(const QString& path) const { return QUrl(containerFolder() + path); }
    [[nodiscard]] bool isContainerOrigin(const QUrl& url) const
    {
        return url.scheme() == container_.url.scheme() && url.host() == container_.url.host()
            && url.port(443) == container_.url.port(443);
    }

    struct LaterDeleter {
        void operator()(QObject* object) const { object->deleteLater(); }
    };

    HttpsContainer container_;
    HttpsLimits limits_;
    QTemporaryDir downloads_;
    std::unique_ptr<QNetworkAccessManager, LaterDeleter> network_;
};

HttpsDatabase::HttpsDatabase(HttpsContainer container, HttpsLimits limits)
{
    if (!isHttpsURL(container.url) || container.token.isEmpty()) {
        throw CloudException(CloudError::notConfigured, "a server container needs an https URL and a token");
    }
    session_ = std::make_shared<Session>(std::move(container), limits);
}

HttpsDatabase::~HttpsDatabase() = default;

void HttpsDatabase::add(FetchRecordsOperation operation)
{
    std::vector<RecordID> unique;
    std::set<QString> seen;
    for (const RecordID& id : operation.recordIDs) {
        if (seen.insert(id.recordName).second) {
            unique.push_back(id);
        }
    }
    session_->send(QStringLiteral("records/lookup"), https_wire::lookupRequest(unique, operation.desiredKeys),
        [session = session_, seen, operation = std::move(operation)](QByteArray body, std::exception_ptr error) {
            const auto complete = [&operation](std::map<QString, Record> found, std::exception_ptr error) {
                if (operation.completion) {
                    operation.completion(std::move(found), error);
                }
            };
            if (error) {
                complete({}, error);
                return;
            }
            auto downloads = std::make_shared<std::vector<Download>>();
            std::map<QString, Record> found;
            try {
                for (Record& record : https_wire::readRecordsAnswer(body, session->assetReader(*downloads)).records) {
                    if (seen.count(record.recordID().recordName) != 0) {
                        found.emplace(record.recordID().recordName, std::move(record));
                    }
                }
            } catch (...) {
                complete({}, std::current_exception());
                return;
            }
            session->download(std::move(*downloads),
                [operation, found = std::move(found)](std::exception_ptr downloadError) mutable {
                    for (auto& [name, record] : found) {
                        dropMissingAssetFiles(record);
                        if (operation.desiredKeys) {
                            record.keepOnly(*operation.desiredKeys);
                        }
                        if (operation.perRecordProgress) {
                            operation.perRecordProgress(record.recordID(), 1.0);
                        }
                    }
                    if (operation.completion) {
                        operation.completion(std::move(found), downloadError);
                    }
                });
        });
}

void HttpsDatabase::add(QueryOperation operation)
{
    const bool continued = std::holds_alternative<QueryCursor>(operation.start);
    const Query query = continued ? std::get<QueryCursor>(operation.start).query : std::get<Query>(operation.start);
    const std::optional<QString> marker
        = continued ? std::optional(std::get<QueryCursor>(operation.start).position) : std::nullopt;
    QJsonObject request;
    try {
        request = https_wire::queryRequest(query, marker, operation.desiredKeys, operation.resultsLimit);
    } catch (...) {
        async::globalQueue().async([operation = std::move(operation), error = std::current_exception()] {
            if (operation.completion) {
                operation.completion(std::nullopt, error);
            }
        });
        return;
    }
    session_->send(QStringLiteral("records/query"), request,
        [session = session_, query, operation = std::move(operation)](QByteArray body, std::exception_ptr error) {
            if (error) {
                if (operation.completion) {
                    operation.completion(std::nullopt, error);
                }
                return;
            }
            auto downloads = std::make_shared<std::vector<Download>>();
            https_wire::RecordsAnswer answer;
            try {
                answer = https_wire::readRecordsAnswer(body, session->assetReader(*downloads));
            } catch (...) {
                if (operation.completion) {
                    operation.completion(std::nullopt, std::current_exception());
                }
                return;
            }
            session->download(std::move(*downloads),
                [operation, query, answer = std::move(answer)](std::exception_ptr downloadError) mutable {
                    for (Record& record : answer.records) {
                        // Only what was asked for: a record of another type is none of the query's.
                        if (record.recordType() != query.recordType) {
                            continue;
                        }
                        dropMissingAssetFiles(record);
                        if (operation.desiredKeys) {
                            record.keepOnly(*operation.desiredKeys);
                        }
                        if (operation.recordFetched) {
                            operation.recordFetched(record);
                        }
                    }
                    std::optional<QueryCursor> next;
                    if (answer.continuationMarker) {
                        next = QueryCursor { query, *answer.continuationMarker };
                    }
                    if (operation.completion) {
                        operation.completion(std::move(next), downloadError);
                    }
                });
        });
}

void HttpsDatabase::fetchAllSubscriptions(
    std::function<void(std::optional<std::vector<Subscription>>, std::exception_ptr)> completion)
{
    session_->send(QStringLiteral("subscriptions"), std::nullopt,
        [completion = std::move(completion)](QByteArray body, std::exception_ptr error) {
            if (error) {
                completion(std::nullopt, error);
                return;
            }
            try {
                completion(https_wire::readSubscriptionsAnswer(body), nullptr);
            } catch (...) {
                completion(std::nullopt, std::current_exception());
            }
        });
}

void HttpsDatabase::save(Subscription subscription, std::function<void(std::exception_ptr)> completion)
{
    session_->send(QStringLiteral("subscriptions"), writeSubscription(subscription),
        [completion = std::move(completion)](QByteArray body, std::exception_ptr error) {
            if (!error && !QJsonDocument::fromJson(body).isObject()) {
                error = failure(CloudError::recordUnreadable, "the server's answer is not a JSON object");
            }
            if (completion) {
                completion(error);
            }
        });
}

reactive::Observable<QueryNotification> HttpsDatabase::notifications() const
{
    return reactive::Observable<QueryNotification>::never();
}

} // namespace platform::cloud
