#include <platform/cloud/CloudError.hpp>
#include <platform/cloud/FolderDatabase.hpp>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

namespace platform::cloud {
namespace {

using namespace std::chrono_literals;

template <typename T> T waitFor(std::future<T>& future)
{
    EXPECT_EQ(future.wait_for(60s), std::future_status::ready);
    return future.get();
}

Record tutorial(const QString& name, std::int64_t appVersion, int day)
{
    Record record(QStringLiteral("Tutorial"), RecordID { name });
    record.set(QStringLiteral("appVersion"), appVersion);
    record.set(QStringLiteral("sortDate"), QDateTime(QDate(2023, 4, day), QTime(0, 0), Qt::UTC));
    record.set(QStringLiteral("title"), name.toUpper());
    return record;
}

class FolderDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    struct Fetched {
        std::map<QString, Record> records;
        std::exception_ptr error;
        std::vector<std::pair<QString, double>> progress;
    };

    Fetched fetch(std::vector<QString> names, std::optional<QStringList> keys = std::nullopt)
    {
        auto progress = std::make_shared<std::vector<std::pair<QString, double>>>();
        std::promise<Fetched> done;
        auto future = done.get_future();
        FetchRecordsOperation operation;
        for (auto& name : names) {
            operation.recordIDs.push_back(RecordID { name });
        }
        operation.desiredKeys = std::move(keys);
        operation.perRecordProgress
            = [progress](const RecordID& id, double fraction) { progress->emplace_back(id.recordName, fraction); };
        operation.completion = [&done, progress](std::map<QString, Record> records, std::exception_ptr error) {
            done.set_value(Fetched { std::move(records), error, *progress });
        };
        database_.add(std::move(operation));
        return waitFor(future);
    }

    struct Page {
        std::vector<QString> names;
        std::optional<QueryCursor> cursor;
        std::exception_ptr error;
    };

    Page query(std::variant<Query, QueryCursor> start, std::optional<int> limit)
    {
        auto names = std::make_shared<std::vector<QString>>();
        std::promise<Page> done;
        auto future = done.get_future();
        QueryOperation operation;
        operation.start = std::move(start);
        operation.resultsLimit = limit;
        operation.desiredKeys = QStringList { QStringLiteral("title") };
        operation.recordFetched = [names](const Record& record) {
            EXPECT_EQ(record.fields().size(), 1U);
            names->push_back(record.recordID().recordName);
        };
        operation.completion = [&done, names](std::optional<QueryCursor> cursor, std::exception_ptr error) {
            done.set_value(Page { *names, std::move(cursor), error });
        };
        database_.add(std::move(operation));
        return waitFor(future);
    }

    QTemporaryDir folder_;
    FolderDatabase database_ { folder_.path() };
};

TEST_F(FolderDatabaseTest, FetchesByNameWithTheAskedFieldsAndLeavesOutMissingRecords)
{
    Record record = tutorial(QStringLiteral("one"), 1, 1);
    QTemporaryDir source;
    QFile clip(source.filePath(QStringLiteral("clip.webm")));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.write("video");
    clip.close();
    record.set(QStringLiteral("data_ckAsset"), Asset { clip.fileName() });
    database_.saveRecord(record);

    const Fetched fetched = fetch({ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("one") },
        QStringList { QStringLiteral("title"), QStringLiteral("data_ckAsset") });
    EXPECT_FALSE(fetched.error);
    ASSERT_EQ(fetched.records.size(), 1U);
    const Record& one = fetched.records.at(QStringLiteral("one"));
    EXPECT_EQ(one.fields().size(), 2U);
    const auto asset = one.value<Asset>(QStringLiteral("data_ckAsset"));
    ASSERT_TRUE(asset && asset->localFile);
    // Assets are served in place, inside the store's folder.
    EXPECT_TRUE(asset->localFile->startsWith(folder_.path()));
    EXPECT_EQ(QFileInfo(*asset->localFile).size(), 5);
    EXPECT_EQ(fetched.progress, (std::vector<std::pair<QString, double>> { { QStringLiteral("one"), 1.0 } }));
}

TEST_F(FolderDatabaseTest, AnyRecordNameStaysInsideTheStoreAndAnEmptyOneFails)
{
    // Names holding separators or dots (a tag record is "/cat/") are records of the store like any other.
    for (const char* name : { "../x", "/abs", "a/b", "/cat/", "..", ".hidden", "50%", "a\\b" }) {
        SCOPED_TRACE(name);
        const QString recordName = QString::fromLatin1(name);
        EXPECT_TRUE(fetch({ recordName }).records.empty());
        database_.saveRecord(tutorial(recordName, 1, 1));
        const Fetched fetched = fetch({ recordName });
        ASSERT_EQ(fetched.records.size(), 1U);
        EXPECT_EQ(fetched.records.begin()->second.recordID().recordName, recordName);
        EXPECT_FALSE(fetched.error);
        const QStringList entries = QDir(folder_.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_TRUE(std::none_of(entries.begin(), entries.end(),
            [](const QString& entry) { return entry.contains('/') || entry.startsWith('.'); }));
    }
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 8) << "one entry each";

    const Fetched empty = fetch({ QString() });
    ASSERT_TRUE(empty.error);
    try {
        std::rethrow_exception(empty.error);
    } catch (const CloudException& error) {
        EXPECT_EQ(error.code(), CloudError::invalidName);
    }
}

TEST_F(FolderDatabaseTest, QueriesFilterSortAndPageWithCursors)
{
    database_.saveRecord(tutorial(QStringLiteral("c"), 1, 3));
    database_.saveRecord(tutorial(QStringLiteral("a"), 1, 2));
    database_.saveRecord(tutorial(QStringLiteral("newer"), 2, 1));
    database_.saveRecord(tutorial(QStringLiteral("b"), 1, 1));
    const Query tutorials { QStringLiteral("Tutorial"), Predicate(QStringLiteral("appVersion <= %@"), { 1 }),
        { SortDescriptor { QStringLiteral("sortDate"), true } } };

    const Page first = query(tutorials, 2);
    EXPECT_EQ(first.names, (std::vector<QString> { QStringLiteral("b"), QStringLiteral("a") }));
    ASSERT_TRUE(first.cursor);
    const Page second = query(*first.cursor, 2);
    EXPECT_EQ(second.names, (std::vector<QString> { QStringLiteral("c") }));
    EXPECT_FALSE(second.cursor);
    EXPECT_FALSE(second.error);
}

TEST_F(FolderDatabaseTest, SubscriptionsAnnounceCreationUpdateAndDeletionOfMatchingRecords)
{
    std::promise<std::optional<std::vector<Subscription>>> none;
    auto noneFuture = none.get_future();
    database_.fetchAllSubscriptions([&](auto subscriptions, std::exception_ptr) { none.set_value(subscriptions); });
    EXPECT_EQ(waitFor(noneFuture)->size(), 0U);

    std::promise<std::exception_ptr> saved;
    auto savedFuture = saved.get_future();
    database_.save(Subscription { QStringLiteral("s1"), QStringLiteral("Tutorial"), Predicate::always(),
                       Subscription::firesOnRecordCreation | Subscription::firesOnRecordUpdate
                           | Subscription::firesOnRecordDeletion,
                       true },
        [&](std::exception_ptr error) { saved.set_value(error); });
    EXPECT_FALSE(waitFor(savedFuture));

    std::mutex mutex;
    std::vector<QueryNotification::Reason> reasons;
    auto subscription = database_.notifications().subscribe([&](const QueryNotification& notification) {
        const std::scoped_lock lock(mutex);
        reasons.push_back(notification.reason);
        EXPECT_EQ(notification.subscriptionID, QStringLiteral("s1"));
    });
    database_.saveRecord(tutorial(QStringLiteral("t"), 1, 1));
    database_.saveRecord(tutorial(QStringLiteral("t"), 1, 2));
    Record other(QStringLiteral("Project"), RecordID { QStringLiteral("p") });
    database_.saveRecord(other);
    database_.deleteRecord(RecordID { QStringLiteral("t") });
    database_.deleteRecord(RecordID { QStringLiteral("never") });
    subscription.dispose();

    EXPECT_EQ(reasons,
        (std::vector<QueryNotification::Reason> { QueryNotification::Reason::recordCreated,
            QueryNotification::Reason::recordUpdated, QueryNotification::Reason::recordDeleted }));
}

} // namespace
} // namespace platform::cloud
