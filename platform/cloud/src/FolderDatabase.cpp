#include <platform/cloud/CloudError.hpp>
#include <platform/cloud/FolderDatabase.hpp>
#include <platform/cloud/RecordFile.hpp>

#include "SubscriptionForm.hpp"

#include <platform/async/Queue.hpp>
#include <platform/files/CheckedPath.hpp>
#include <platform/files/FilesError.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <set>

namespace platform::cloud {
namespace {

const QString recordFileName = QStringLiteral("record.json");
const QString subscriptionsFileName = QStringLiteral("subscriptions.json");

void writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw CloudException(CloudError::writeFailed, path);
    }
}

// The order of two records by one field: missing values first, then by value where both are comparable.
int compareField(const Record& a, const Record& b, const QString& key)
{
    const auto& fa = a.fields();
    const auto& fb = b.fields();
    const auto ia = fa.find(key);
    const auto ib = fb.find(key);
    if (ia == fa.end() || ib == fb.end()) {
        return (ia == fa.end() ? 0 : 1) - (ib == fb.end() ? 0 : 1);
    }
    const FieldValue& va = ia->second;
    const FieldValue& vb = ib->second;
    if (va.index() != vb.index()) {
        return static_cast<int>(va.index()) - static_cast<int>(vb.index());
    }
    if (const auto* x = std::get_if<std::int64_t>(&va)) {
        return (*x > std::get<std::int64_t>(vb)) - (*x < std::get<std::int64_t>(vb));
    }
    if (const auto* x = std::get_if<double>(&va)) {
        return (*x > std::get<double>(vb)) - (*x < std::get<double>(vb));
    }
    if (const auto* x = std::get_if<QString>(&va)) {
        return QString::compare(*x, std::get<QString>(vb));
    }
    if (const auto* x = std::get_if<QDateTime>(&va)) {
        const auto y = std::get<QDateTime>(vb);
        return (*x > y) - (*x < y);
    }
    if (const auto* x = std::get_if<Reference>(&va)) {
        return QString::compare(x->recordID.recordName, std::get<Reference>(vb).recordID.recordName);
    }
    return 0;
}

bool matches(const Subscription& subscription, const Record& record)
{
    if (subscription.recordType != record.recordType()) {
        return false;
    }
    try {
        return subscription.predicate.evaluate(record);
    } catch (const CloudException&) {
        return false;
    }
}

int optionFor(QueryNotification::Reason reason)
{
    switch (reason) {
    case QueryNotification::Reason::recordCreated:
        return Subscription::firesOnRecordCreation;
    case QueryNotification::Reason::recordUpdated:
        return Subscription::firesOnRecordUpdate;
    case QueryNotification::Reason::recordDeleted:
        return Subscription::firesOnRecordDeletion;
    }
    return 0;
}

} // namespace

FolderDatabase::FolderDatabase(QString folder, int pageSize)
    : folder_(std::move(folder))
    , pageSize_(std::max(1, pageSize))
{
}

QString FolderDatabase::folderName(const QString& recordName)
{
    // Record names may hold any text ("/cat/" names a tag): separators, percent signs and a leading dot are
    // escaped so that every name stays one plain entry of the store's folder. Other names are kept as they are.
    QString name;
    for (qsizetype index = 0; index < recordName.size(); ++index) {
        const QChar character = recordName[index];
        if (character == QLatin1Char('/') || character == QLatin1Char('%') || character == QLatin1Char('\\')
            || (index == 0 && character == QLatin1Char('.'))) {
            name += QLatin1Char('%') + QString::number(character.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        } else {
            name += character;
        }
    }
    return name;
}

QString FolderDatabase::recordName(const QString& folderName)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(folderName.toUtf8()));
}

QString FolderDatabase::recordFolder(const QString& root, const QString& recordName)
{
    try {
        return files::checkedJoin(root, folderName(recordName));
    } catch (const files::FilesException& error) {
        throw CloudException(CloudError::invalidName, std::string(error.what()));
    }
}

std::optional<Record> FolderDatabase::load(const QString& root, const QString& recordName)
{
    const QString folder = recordFolder(root, recordName);
    QFile file(folder + QLatin1Char('/') + recordFileName);
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw CloudException(CloudError::storeUnavailable, file.fileName());
    }
    return readRecord(file.readAll(), folder, RecordID { recordName });
}

void FolderDatabase::add(FetchRecordsOperation operation)
{
    async::globalQueue().async([root = folder_, operation = std::move(operation)] {
        std::map<QString, Record> found;
        std::exception_ptr error;
        std::set<QString> seen;
        for (const auto& recordID : operation.recordIDs) {
            if (!seen.insert(recordID.recordName).second) {
                continue;
            }
            try {
                auto record = load(root, recordID.recordName);
                if (!record) {
                    continue;
                }
                if (operation.desiredKeys) {
                    record->keepOnly(*operation.desiredKeys);
                }
                if (operation.perRecordProgress) {
                    operation.perRecordProgress(recordID, 1.0);
                }
                found.emplace(recordID.recordName, std::move(*record));
            } catch (...) {
                error = std::current_exception();
            }
        }
        if (operation.completion) {
            operation.completion(std::move(found), error);
        }
    });
}

void FolderDatabase::add(QueryOperation operation)
{
    async::globalQueue().async([root = folder_, pageSize = pageSize_, operation = std::move(operation)] {
        const Query query = std::holds_alternative<Query>(operation.start)
            ? std::get<Query>(operation.start)
            : std::get<QueryCursor>(operation.start).query;
        const qsizetype offset = std::holds_alternative<QueryCursor>(operation.start)
            ? std::get<QueryCursor>(operation.start).position.toLongLong()
            : 0;
        std::exception_ptr error;
        std::vector<Record> matching;
        const auto names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        try {
            for (const auto& name : names) {
                try {
                    auto record = load(root, recordName(name));
                    if (record && record->recordType() == query.recordType && query.predicate.evaluate(*record)) {
                        matching.push_back(std::move(*record));
                    }
                } catch (const CloudException& unreadable) {
                    if (unreadable.code() == CloudError::invalidQuery) {
                        throw;
                    }
                    // One bad record does not hide the others; the query still reports it.
                    error = std::current_exception();
                }
            }
        } catch (...) {
            if (operation.completion) {
                operation.completion(std::nullopt, std::current_exception());
            }
            return;
        }
        std::stable_sort(matching.begin(), matching.end(), [&](const Record& a, const Record& b) {
            for (const auto& sort : query.sortDescriptors) {
                const int order = compareField(a, b, sort.key);
                if (order != 0) {
                    return sort.ascending ? order < 0 : order > 0;
                }
            }
            return false;
        });
        const qsizetype limit = operation.resultsLimit.value_or(pageSize);
        const qsizetype end
            = std::min<qsizetype>(static_cast<qsizetype>(matching.size()), offset + std::max<qsizetype>(1, limit));
        for (qsizetype index = std::max<qsizetype>(0, offset); index < end; ++index) {
            Record record = matching[static_cast<std::size_t>(index)];
            if (operation.desiredKeys) {
                record.keepOnly(*operation.desiredKeys);
            }
            if (operation.recordFetched) {
                operation.recordFetched(record);
            }
        }
        std::optional<QueryCursor> next;
        if (end < static_cast<qsizetype>(matching.size())) {
            next = QueryCursor { query, QString::number(end) };
        }
        if (operation.completion) {
            operation.completion(std::move(next), error);
        }
    });
}

std::vector<Subscription> FolderDatabase::loadSubscriptions(const QString& root)
{
    QFile file(root + QLatin1Char('/') + subscriptionsFileName);
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw CloudException(CloudError::storeUnavailable, file.fileName());
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray()) {
        throw CloudException(CloudError::recordUnreadable, file.fileName());
    }
    std::vector<Subscription> subscriptions;
    for (const auto& value : document.array()) {
        subscriptions.push_back(readSubscription(value.toObject()));
    }
    return subscriptions;
}

void FolderDatabase::fetchAllSubscriptions(
    std::function<void(std::optional<std::vector<Subscription>>, std::exception_ptr)> completion)
{
    async::globalQueue().async([root = folder_, completion = std::move(completion)] {
        try {
            auto subscriptions = loadSubscriptions(root);
            completion(std::move(subscriptions), nullptr);
        } catch (...) {
            completion(std::nullopt, std::current_exception());
        }
    });
}

void FolderDatabase::save(Subscription subscription, std::function<void(std::exception_ptr)> completion)
{
    // A barrier, so that two saves never read and rewrite the file at the same time.
    async::globalQueue().asyncBarrier(
        [root = folder_, subscription = std::move(subscription), completion = std::move(completion)] {
            try {
                auto subscriptions = loadSubscriptions(root);
                std::erase_if(subscriptions,
                    [&](const Subscription& saved) { return saved.subscriptionID == subscription.subscriptionID; });
                subscriptions.push_back(subscription);
                QJsonArray array;
                for (const auto& saved : subscriptions) {
                    array.append(writeSubscription(saved));
                }
                writeAtomically(root + QLatin1Char('/') + subscriptionsFileName, QJsonDocument(array).toJson());
                if (completion) {
                    completion(nullptr);
                }
            } catch (...) {
                if (completion) {
                    completion(std::current_exception());
                }
            }
        });
}

reactive::Observable<QueryNotification> FolderDatabase::notifications() const
{
    return notifications_.asObservable();
}

void FolderDatabase::saveRecord(const Record& record)
{
    const QString folder = recordFolder(folder_, record.recordID().recordName);
    const bool existed = QFileInfo::exists(folder + QLatin1Char('/') + recordFileName);
    if (!QDir().mkpath(folder)) {
        throw CloudException(CloudError::writeFailed, folder);
    }
    const auto place = [&](const Asset& asset) {
        if (!asset.localFile) {
            return;
        }
        const QString target = folder + QLatin1Char('/') + QFileInfo(*asset.localFile).fileName();
        if (QFileInfo(*asset.localFile).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) {
            return;
        }
        QFile::remove(target);
        if (!QFile::copy(*asset.localFile, target)) {
            throw CloudException(CloudError::writeFailed, target);
        }
    };
    for (const auto& [key, value] : record.fields()) {
        if (const auto* asset = std::get_if<Asset>(&value)) {
            place(*asset);
        } else if (const auto* assets = std::get_if<std::vector<Asset>>(&value)) {
            std::for_each(assets->begin(), assets->end(), place);
        }
    }
    writeAtomically(folder + QLatin1Char('/') + recordFileName, writeRecord(record));
    announce(existed ? QueryNotification::Reason::recordUpdated : QueryNotification::Reason::recordCreated, record);
}

void FolderDatabase::deleteRecord(const RecordID& recordID)
{
    const auto record = load(folder_, recordID.recordName);
    if (!record) {
        return;
    }
    if (!QDir(recordFolder(folder_, recordID.recordName)).removeRecursively()) {
        throw CloudException(CloudError::writeFailed, recordID.recordName);
    }
    announce(QueryNotification::Reason::recordDeleted, *record);
}

void FolderDatabase::announce(QueryNotification::Reason reason, const Record& record) const
{
    for (const auto& subscription : loadSubscriptions(folder_)) {
        if ((subscription.options & optionFor(reason)) != 0 && matches(subscription, record)) {
            notifications_.onNext(QueryNotification { reason, record.recordID(), subscription.subscriptionID });
        }
    }
}

} // namespace platform::cloud
