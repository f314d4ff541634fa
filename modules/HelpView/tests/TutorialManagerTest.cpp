#include <HelpView/TutorialManager.hpp>

#include <Common/Names.hpp>
#include <Common/NotificationCenter.hpp>

#include <FakeDatabase.hpp>

#include <platform/cloud/CloudError.hpp>

#include <platform/async/MainQueue.hpp>

#include <gtest/gtest.h>

#include <chrono>

namespace help_view {
namespace {

using namespace platform::cloud;
using platform::async::MainQueue;
using platform::cloud::testing::FakeDatabase;

QDateTime day(int number)
{
    return QDateTime(QDate(2023, 4, number), QTime(0, 0), Qt::UTC);
}

Record record(const QString& name, const QString& id, int date, std::int64_t appVersion = 1)
{
    Record record(QStringLiteral("Tutorial"), RecordID { name });
    record.set(QStringLiteral("tutorialId"), id);
    record.set(QStringLiteral("appVersion"), appVersion);
    record.set(QStringLiteral("image_ckAsset"), Asset { QStringLiteral("/pictures/") + name + QStringLiteral(".png") });
    record.set(QStringLiteral("sortDate"), day(date));
    record.set(QStringLiteral("title"), id.toUpper());
    record.set(QStringLiteral("version"), std::int64_t { 3 });
    record.set(QStringLiteral("html_ckAsset"), Asset { QStringLiteral("/page.html") });
    return record;
}

Tutorial builtIn(const QString& id, int date)
{
    Tutorial tutorial;
    tutorial.id = id;
    tutorial.sortDate = day(date);
    tutorial.title = id;
    tutorial.htmlUrl = QUrl(QStringLiteral("qrc:/page.html"));
    return tutorial;
}

struct RecordingDelegate : TutorialManagerDelegate {
    std::vector<std::string> calls;
    void insertTutorials(const std::vector<int>& indexes) override
    {
        std::string call = "insert";
        for (int index : indexes) {
            call += " " + std::to_string(index);
        }
        calls.push_back(call);
    }
    void deleteTutorial(int index) override { calls.push_back("delete " + std::to_string(index)); }
    void reloadTutorial(int index) override { calls.push_back("reload " + std::to_string(index)); }
    void reloadTutorials() override { calls.push_back("reload all"); }
};

class TutorialManagerTest : public ::testing::Test {
protected:
    std::shared_ptr<TutorialManager> start(std::vector<Tutorial> builtIns)
    {
        auto manager = TutorialManager::make(database_, center_, std::move(builtIns));
        manager->setDelegate(delegate_);
        MainQueue::drain();
        return manager;
    }

    void notify(QueryNotification::Reason reason, const QString& name)
    {
        center_.post(common::NotificationName::tutorialNotificationReceived, nullptr,
            { { common::tutorialNotificationKey.toString(),
                QVariant::fromValue(QueryNotification { reason, RecordID { name }, QStringLiteral("s") }) } });
        MainQueue::drain();
    }

    static std::vector<QString> ids(const TutorialManager& manager)
    {
        std::vector<QString> result;
        for (const auto& tutorial : manager.tutorials()) {
            result.push_back(tutorial.id);
        }
        return result;
    }

    std::shared_ptr<FakeDatabase> database_ = std::make_shared<FakeDatabase>();
    common::NotificationCenter center_;
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

TEST_F(TutorialManagerTest, WithoutTheStoreTheListHoldsTheBuiltInsByDate)
{
    database_->queryError = std::make_exception_ptr(CloudException(CloudError::notConfigured));
    database_->subscriptions.reset();
    const auto manager = start({ builtIn(QStringLiteral("b"), 2), builtIn(QStringLiteral("a"), 1) });
    EXPECT_EQ(ids(*manager), (std::vector<QString> { QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_TRUE(database_->saved.empty());
}

TEST_F(TutorialManagerTest, QueriesEveryPageForTheApplicationsLevelAndInsertsAtRealPositions)
{
    database_->records = { { QStringLiteral("r1"), record(QStringLiteral("r1"), QStringLiteral("one"), 3) },
        { QStringLiteral("r2"), record(QStringLiteral("r2"), QStringLiteral("two"), 1) },
        { QStringLiteral("r3"), record(QStringLiteral("r3"), QStringLiteral("three"), 5) } };
    database_->pages = { { QStringLiteral("r2"), QStringLiteral("r1") }, { QStringLiteral("r3") } };
    const auto manager = start({ builtIn(QStringLiteral("onboarding"), 2) });

    ASSERT_EQ(database_->startedQueries.size(), 1U);
    const Query& query = database_->startedQueries.front();
    EXPECT_EQ(query.recordType, QStringLiteral("Tutorial"));
    EXPECT_EQ(query.predicate, Predicate(QStringLiteral("appVersion <= %@"), { QVariant(qint64 { 1 }) }));
    EXPECT_EQ(query.sortDescriptors, (std::vector<SortDescriptor> { { QStringLiteral("sortDate"), true } }));
    EXPECT_EQ(database_->queries, 2);
    EXPECT_EQ(ids(*manager),
        (std::vector<QString> {
            QStringLiteral("two"), QStringLiteral("onboarding"), QStringLiteral("one"), QStringLiteral("three") }));
    // The record's fields beyond the ten asked for are not fetched; the delegate hears real positions.
    EXPECT_EQ(delegate_->calls, (std::vector<std::string> { "insert 0 2", "insert 3" }));
    EXPECT_EQ(manager->tutorials()[0].recordName, QStringLiteral("r2"));
    EXPECT_EQ(manager->onboardingTutorial()->id, QStringLiteral("onboarding"));
}

TEST_F(TutorialManagerTest, NotificationsInsertUpdateAndDeleteRows)
{
    database_->records = { { QStringLiteral("r1"), record(QStringLiteral("r1"), QStringLiteral("one"), 1) },
        { QStringLiteral("r2"), record(QStringLiteral("r2"), QStringLiteral("two"), 2) } };
    database_->pages = { { QStringLiteral("r1"), QStringLiteral("r2") } };
    const auto manager = start({});
    delegate_->calls.clear();

    struct Step {
        const char* name;
        std::function<void()> change;
        QueryNotification::Reason reason;
        const char* record;
        std::vector<QString> ids;
        std::vector<std::string> calls;
    };
    const std::vector<Step> steps = {
        { "created with an equal date goes after",
            [&] {
                database_->records[QStringLiteral("r3")] = record(QStringLiteral("r3"), QStringLiteral("three"), 2);
            },
            QueryNotification::Reason::recordCreated, "r3",
            { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") }, { "insert 2" } },
        { "created twice stays one row", [] {}, QueryNotification::Reason::recordCreated, "r3",
            { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") }, { "reload 2" } },
        { "created for a later level is ignored",
            [&] {
                database_->records[QStringLiteral("r4")] = record(QStringLiteral("r4"), QStringLiteral("four"), 9, 2);
            },
            QueryNotification::Reason::recordCreated, "r4",
            { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") }, {} },
        { "updated in place",
            [&] { database_->records[QStringLiteral("r1")].set(QStringLiteral("title"), QStringLiteral("New")); },
            QueryNotification::Reason::recordUpdated, "r1",
            { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") }, { "reload 0" } },
        { "updated to a later date moves",
            [&] { database_->records[QStringLiteral("r1")].set(QStringLiteral("sortDate"), day(20)); },
            QueryNotification::Reason::recordUpdated, "r1",
            { QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("one") }, { "reload all" } },
        { "updated to a later level is removed",
            [&] { database_->records[QStringLiteral("r2")].set(QStringLiteral("appVersion"), std::int64_t { 2 }); },
            QueryNotification::Reason::recordUpdated, "r2", { QStringLiteral("three"), QStringLiteral("one") },
            { "delete 0" } },
        { "deleted", [] {}, QueryNotification::Reason::recordDeleted, "r3", { QStringLiteral("one") }, { "delete 0" } },
        { "deleted but never listed", [] {}, QueryNotification::Reason::recordDeleted, "r9", { QStringLiteral("one") },
            {} },
        { "an unreadable record changes nothing",
            [&] { database_->records[QStringLiteral("r5")] = Record(QStringLiteral("Tutorial"), RecordID { "r5" }); },
            QueryNotification::Reason::recordCreated, "r5", { QStringLiteral("one") }, {} },
    };
    for (const auto& step : steps) {
        step.change();
        notify(step.reason, QString::fromLatin1(step.record));
        EXPECT_EQ(ids(*manager), step.ids) << step.name;
        EXPECT_EQ(delegate_->calls, step.calls) << step.name;
        delegate_->calls.clear();
    }
}

TEST_F(TutorialManagerTest, AnUnreadableRecordRejectsTheFetch)
{
    database_->records[QStringLiteral("bad")] = Record(QStringLiteral("Tutorial"), RecordID { "bad" });
    const auto manager = start({});
    std::optional<TutorialManagerError> error;
    manager->fetchTutorial(RecordID { QStringLiteral("bad") })
        .catchError<TutorialManagerException>([&](const TutorialManagerException& thrown) { error = thrown.code(); });
    ASSERT_TRUE(MainQueue::runUntil([&] { return error.has_value(); }, std::chrono::seconds(20)));
    EXPECT_EQ(error, TutorialManagerError::fetchFailed);
}

TEST_F(TutorialManagerTest, SubscribesSilentlyOnlyWhenTheDatabaseHasNoSubscription)
{
    const auto first = start({});
    ASSERT_EQ(database_->saved.size(), 1U);
    const Subscription& saved = database_->saved.front();
    EXPECT_EQ(saved.recordType, QStringLiteral("Tutorial"));
    EXPECT_EQ(saved.predicate, Predicate::always());
    EXPECT_EQ(saved.options,
        Subscription::firesOnRecordCreation | Subscription::firesOnRecordUpdate | Subscription::firesOnRecordDeletion);
    EXPECT_TRUE(saved.shouldSendContentAvailable);

    database_->subscriptions
        = std::vector<Subscription> { Subscription { QStringLiteral("other"), QStringLiteral("Project") } };
    const auto second = start({});
    EXPECT_EQ(database_->saved.size(), 1U);
}

} // namespace
} // namespace help_view
