#include "LocalHttpsServer.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/cloud/CloudError.hpp>
#include <platform/cloud/Container.hpp>
#include <platform/cloud/HttpsDatabase.hpp>
#include <platform/settings/UserDefaults.hpp>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslConfiguration>

#include <gtest/gtest.h>

#include <mutex>

namespace platform::cloud {
namespace {

using testing::LocalHttpsServer;

std::optional<CloudError> codeOf(const std::exception_ptr& error)
{
    if (!error) {
        return std::nullopt;
    }
    try {
        std::rethrow_exception(error);
    } catch (const CloudException& thrown) {
        return thrown.code();
    } catch (...) {
        return std::nullopt;
    }
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject record(const QString& name, const QString& type, const QJsonObject& fields)
{
    return { { "recordName", name }, { "recordType", type }, { "fields", fields } };
}

// What an operation gave back, filled on the store's queue and read by the test once done. Copies share it.
template <typename Result> class Outcome {
public:
    void set(Result result, std::exception_ptr error) const
    {
        const std::lock_guard lock(state_->mutex);
        state_->result = std::move(result);
        state_->error = error;
        state_->done = true;
    }
    // Waits, serving the local server and the client meanwhile.
    [[nodiscard]] bool wait() const
    {
        return async::MainQueue::runUntil(
            [state = state_] {
                const std::lock_guard lock(state->mutex);
                return state->done;
            },
            std::chrono::seconds(60));
    }
    [[nodiscard]] const Result& result() const { return state_->result; }
    [[nodiscard]] std::exception_ptr error() const { return state_->error; }

private:
    struct State {
        std::mutex mutex;
        bool done = false;
        Result result {};
        std::exception_ptr error;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class HttpsDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.isListening()) {
            GTEST_SKIP() << "no local HTTPS server (openssl is needed to make its certificate)";
        }
        trust(true);
    }
    void TearDown() override { QSslConfiguration::setDefaultConfiguration(saved); }

    // Whether the client trusts the server's self-signed certificate.
    void trust(bool trusted)
    {
        QSslConfiguration configuration = saved;
        if (trusted) {
            configuration.addCaCertificate(server.certificate());
        }
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    [[nodiscard]] HttpsDatabase database(HttpsLimits limits = {}) const
    {
        return HttpsDatabase(HttpsContainer { QUrl(QString::fromLatin1(server.origin() + "/c/props")), "secret" }, limits);
    }

    struct Page {
        std::vector<Record> records;
        std::optional<QueryCursor> cursor;
    };
    Outcome<Page> query(HttpsDatabase& db, std::variant<Query, QueryCursor> start,
        std::optional<QStringList> keys = std::nullopt)
    {
        Outcome<Page> outcome;
        auto page = std::make_shared<Page>();
        QueryOperation operation;
        operation.start = std::move(start);
        operation.desiredKeys = std::move(keys);
        operation.recordFetched = [page](const Record& fetched) { page->records.push_back(fetched); };
        operation.completion = [page, outcome](std::optional<QueryCursor> cursor, std::exception_ptr error) {
            page->cursor = std::move(cursor);
            outcome.set(*page, error);
        };
        db.add(std::move(operation));
        EXPECT_TRUE(outcome.wait());
        return outcome;
    }
    Outcome<std::map<QString, Record>> lookup(HttpsDatabase& db, const QStringList& names,
        std::optional<QStringList> keys = std::nullopt)
    {
        Outcome<std::map<QString, Record>> outcome;
        FetchRecordsOperation operation;
        for (const QString& name : names) {
            operation.recordIDs.push_back(RecordID { name });
        }
        operation.desiredKeys = std::move(keys);
        operation.completion = [outcome](std::map<QString, Record> found, std::exception_ptr error) {
            outcome.set(std::move(found), error);
        };
        db.add(std::move(operation));
        EXPECT_TRUE(outcome.wait());
        return outcome;
    }

    LocalHttpsServer server;
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
};

TEST_F(HttpsDatabaseTest, QueriesPageByPageWithTheTokenAndTypedArguments)
{
    server.handler = [](const LocalHttpsServer::Request& request) -> LocalHttpsServer::Response {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (body.contains("continuationMarker")) {
            return { 200, json({ { "records", QJsonArray { record("b", "LegacyData", {}) } } }), {} };
        }
        return { 200,
            json({ { "records",
                       QJsonArray { record("a", "LegacyData",
                                        { { "legacyId", QJsonObject { { "string", "L-a" } } },
                                            { "data", QJsonObject { { "bytes", "cGF5bG9hZA==" } } } }),
                           record("other", "Thumbnail", {}) } },
                { "continuationMarker", "page-2" } }),
            {} };
    };
    auto db = database();
    const Query legacyData { QStringLiteral("LegacyData"),
        Predicate(QStringLiteral("propId == %@"),
            { QVariant::fromValue(Reference { RecordID { QStringLiteral("p1") }, Reference::Action::deleteSelf }) }),
        { SortDescriptor { QStringLiteral("sortDate"), true } } };
    auto first = query(db, legacyData);
    ASSERT_FALSE(first.error());
    ASSERT_EQ(first.result().records.size(), 1U) << "a record of another type is none of the query's";
    EXPECT_EQ(first.result().records[0].recordID().recordName, QStringLiteral("a"));
    EXPECT_EQ(first.result().records[0].value<QByteArray>("data"), QByteArray("payload"));
    ASSERT_TRUE(first.result().cursor);

    ASSERT_EQ(server.requests().size(), 1U);
    const auto& sent = server.requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/c/props/records/query");
    EXPECT_EQ(sent.headers.value("authorization"), "Bearer secret");
    const QJsonObject body = QJsonDocument::fromJson(sent.body).object();
    EXPECT_EQ(body["recordType"].toString(), "LegacyData");
    EXPECT_EQ(body["predicate"]["format"].toString(), "propId == %@");
    EXPECT_EQ(body["predicate"]["arguments"][0]["reference"]["recordName"].toString(), "p1");
    EXPECT_EQ(body["sortBy"][0]["key"].toString(), "sortDate");
    EXPECT_FALSE(body.contains("desiredKeys")) << "every field";

    auto second = query(db, *first.result().cursor, QStringList {});
    ASSERT_FALSE(second.error());
    EXPECT_EQ(second.result().records.size(), 1U);
    EXPECT_FALSE(second.result().cursor) << "the last page";
    const QJsonObject continued = QJsonDocument::fromJson(server.requests()[1].body).object();
    EXPECT_EQ(continued["continuationMarker"].toString(), "page-2");
    EXPECT_EQ(continued["desiredKeys"].toArray().size(), 0) << "names only";
}

TEST_F(HttpsDatabaseTest, LooksUpRecordsByNameAndDownloadsTheirAssets)
{
    const QByteArray picture(3000, 'x');
    server.handler = [&picture](const LocalHttpsServer::Request& request) -> LocalHttpsServer::Response {
        if (request.path == "/c/props/records/lookup") {
            return { 200,
                json({ { "records",
                    QJsonArray { record("p1", "Thumbnail",
                                     { { "data_ckAsset", QJsonObject { { "asset", "files/p1.png" } } },
                                         { "sortDate", QJsonObject { { "date", "2024-01-01T00:00:00.000Z" } } } }),
                        record("unasked", "Thumbnail", {}) } } }),
                {} };
        }
        if (request.path == "/c/props/files/p1.png") {
            return { 200, picture, {} };
        }
        return { 404, {}, {} };
    };
    auto db = database();
    auto found = lookup(db, { "p1", "p1", "missing" }, QStringList { "data_ckAsset" });
    ASSERT_FALSE(found.error());
    ASSERT_EQ(found.result().size(), 1U) << "missing and unasked records are left out";
    const Record& p1 = found.result().at("p1");
    EXPECT_FALSE(p1.value<QDateTime>("sortDate")) << "only the fields asked for";
    const auto asset = p1.value<Asset>("data_ckAsset");
    ASSERT_TRUE(asset && asset->localFile);
    QFile file(*asset->localFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), picture);

    const QJsonObject body = QJsonDocument::fromJson(server.requests()[0].body).object();
    EXPECT_EQ(body["records"].toArray().size(), 2) << "each name once";
    ASSERT_EQ(server.requests().size(), 2U);
    EXPECT_EQ(server.requests()[1].headers.value("authorization"), "Bearer secret") << "the container's own host";
}

TEST_F(HttpsDatabaseTest, RefusesWhatItCannotTrustOrRead)
{
    const auto answer = [](QByteArray body) {
        return [body](const LocalHttpsServer::Request&) { return LocalHttpsServer::Response { 200, body, {} }; };
    };
    struct Case {
        const char* name;
        std::function<LocalHttpsServer::Response(const LocalHttpsServer::Request&)> handler;
        CloudError expected;
        bool trusted = true;
        HttpsLimits limits {};
    };
    HttpsLimits small;
    small.maxAnswerBytes = 1000;
    const Case cases[] = {
        { "a certificate nobody vouches for", answer(json({ { "records", QJsonArray {} } })),
            CloudError::storeUnavailable, false },
        { "a server error",
            [](const LocalHttpsServer::Request&) { return LocalHttpsServer::Response { 500, "{}", {} }; },
            CloudError::storeUnavailable },
        { "a redirect is not followed",
            [this](const LocalHttpsServer::Request&) {
                return LocalHttpsServer::Response { 302, {}, { { "Location", server.origin() + "/elsewhere" } } };
            },
            CloudError::storeUnavailable },
        { "an answer announced too large", answer(json({ { "records", QJsonArray {} }, { "pad", QString(2000, 'p') } })),
            CloudError::storeUnavailable, true, small },
        { "an answer too large without a length",
            [](const LocalHttpsServer::Request&) {
                LocalHttpsServer::Response response { 200, QByteArray(5000, ' ') + "{\"records\": []}", {} };
                response.sendsLength = false;
                return response;
            },
            CloudError::storeUnavailable, true, small },
        { "not JSON", answer("<html>"), CloudError::recordUnreadable },
        { "no record list", answer(json({ { "rows", QJsonArray {} } })), CloudError::recordUnreadable },
        { "a record without a name", answer(json({ { "records", QJsonArray { QJsonObject { { "recordType", "T" } } } } })),
            CloudError::recordUnreadable },
        { "a field of an unknown kind",
            answer(json({ { "records",
                QJsonArray { record("a", "T", { { "f", QJsonObject { { "blob", 1 } } } }) } } })),
            CloudError::recordUnreadable },
        { "an asset over plain http",
            answer(json({ { "records",
                QJsonArray { record("a", "T", { { "f", QJsonObject { { "asset", "http://127.0.0.1/x" } } } }) } } })),
            CloudError::invalidName },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        trust(each.trusted);
        server.handler = each.handler;
        auto db = database(each.limits);
        auto found = lookup(db, { "a" });
        EXPECT_EQ(codeOf(found.error()), each.expected);
        EXPECT_TRUE(found.result().empty());
    }
    EXPECT_EQ(std::count_if(server.requests().begin(), server.requests().end(),
                  [](const auto& request) { return request.path == "/elsewhere"; }),
        0);
}

TEST_F(HttpsDatabaseTest, AnAssetThatCannotBeHadIsAnAssetWithoutAFileAndTheErrorIsReported)
{
    HttpsLimits limits;
    limits.maxAssetBytes = 100;
    server.handler = [](const LocalHttpsServer::Request& request) -> LocalHttpsServer::Response {
        if (request.path == "/c/props/records/lookup") {
            return { 200,
                json({ { "records",
                    QJsonArray { record("a", "T",
                        { { "big", QJsonObject { { "asset", "files/big" } } },
                            { "gone", QJsonObject { { "assets", QJsonArray { "files/small", "files/gone" } } } } }) } } }),
                {} };
        }
        if (request.path == "/c/props/files/big") {
            return { 200, QByteArray(500, 'b'), {} };
        }
        if (request.path == "/c/props/files/small") {
            return { 200, "small", {} };
        }
        return { 404, {}, {} };
    };
    auto db = database(limits);
    auto found = lookup(db, { "a" });
    EXPECT_EQ(codeOf(found.error()), CloudError::storeUnavailable);
    ASSERT_EQ(found.result().size(), 1U);
    const Record& a = found.result().at("a");
    EXPECT_EQ(a.value<Asset>("big"), Asset {}) << "larger than allowed";
    const auto list = a.value<std::vector<Asset>>("gone");
    ASSERT_TRUE(list && list->size() == 2);
    EXPECT_TRUE((*list)[0].localFile);
    EXPECT_EQ((*list)[1], Asset {}) << "not found";
}

TEST_F(HttpsDatabaseTest, SubscriptionsAreSavedAndReadBack)
{
    QJsonArray saved;
    server.handler = [&saved](const LocalHttpsServer::Request& request) -> LocalHttpsServer::Response {
        if (request.method == "POST") {
            saved.append(QJsonDocument::fromJson(request.body).object());
            return { 200, "{}", {} };
        }
        return { 200, json({ { "subscriptions", saved } }), {} };
    };
    auto db = database();
    Outcome<bool> save;
    db.save(Subscription { QStringLiteral("new-props"), QStringLiteral("Thumbnail"), Predicate::always(),
                Subscription::firesOnRecordCreation, true },
        [save](std::exception_ptr error) { save.set(true, error); });
    ASSERT_TRUE(save.wait());
    EXPECT_FALSE(save.error());
    Outcome<std::vector<Subscription>> all;
    db.fetchAllSubscriptions([all](std::optional<std::vector<Subscription>> subscriptions, std::exception_ptr error) {
        all.set(subscriptions.value_or(std::vector<Subscription> {}), error);
    });
    ASSERT_TRUE(all.wait());
    ASSERT_EQ(all.result().size(), 1U);
    EXPECT_EQ(all.result()[0].subscriptionID, QStringLiteral("new-props"));
    EXPECT_EQ(all.result()[0].options, Subscription::firesOnRecordCreation);
    EXPECT_EQ(server.requests()[0].path, "/c/props/subscriptions");
}

TEST(HttpsDatabase, NeedsAnHttpsURLAndAToken)
{
    const HttpsContainer invalid[] = {
        { QUrl("http://example.org/c"), "token" },
        { QUrl("https:///c"), "token" },
        { QUrl("https://example.org/c"), "" },
    };
    for (const auto& container : invalid) {
        SCOPED_TRACE(container.url.toString().toStdString());
        try {
            HttpsDatabase database(container);
            ADD_FAILURE() << "made";
        } catch (const CloudException& error) {
            EXPECT_EQ(error.code(), CloudError::notConfigured);
        }
    }
}

TEST(HttpsDatabase, IsTheContainerOnlyWhenItsURLAndTokenAreSet)
{
    auto& defaults = settings::UserDefaults::standard();
    const QString urlKey = QStringLiteral("testContainerURL");
    const QString tokenKey = QStringLiteral("testContainerToken");
    struct Case {
        const char* name;
        std::optional<QString> url;
        std::optional<QString> token;
        bool made;
        bool server;
    };
    const Case cases[] = {
        { "neither", std::nullopt, std::nullopt, false, false },
        { "no token", "https://example.org/c", std::nullopt, false, false },
        { "an empty token", "https://example.org/c", "", false, false },
        { "both", "https://example.org/c", "token", true, true },
        { "not https", "http://example.org/c", "token", true, false },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        each.url ? defaults.setString(urlKey, *each.url) : defaults.remove(urlKey);
        each.token ? defaults.setString(tokenKey, *each.token) : defaults.remove(tokenKey);
        const auto database = serverDatabaseFromSettings(urlKey, tokenKey);
        EXPECT_EQ(database != nullptr, each.made);
        EXPECT_EQ(dynamic_cast<HttpsDatabase*>(database.get()) != nullptr, each.server);
    }
    defaults.remove(urlKey);
    defaults.remove(tokenKey);
}

} // namespace
} // namespace platform::cloud
