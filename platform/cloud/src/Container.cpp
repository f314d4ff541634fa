#include <platform/cloud/Container.hpp>
#include <platform/cloud/FolderDatabase.hpp>
#include <platform/cloud/HttpsDatabase.hpp>

#include <platform/async/Queue.hpp>
#include <platform/settings/UserDefaults.hpp>

#include <QFileInfo>

namespace platform::cloud {
namespace {

class UnavailableDatabase final : public Database {
public:
    explicit UnavailableDatabase(CloudError error)
        : error_(error)
    {
    }

    void add(FetchRecordsOperation operation) override
    {
        async::globalQueue().async([operation = std::move(operation), error = failure()] {
            if (operation.completion) {
                operation.completion({}, error);
            }
        });
    }
    void add(QueryOperation operation) override
    {
        async::globalQueue().async([operation = std::move(operation), error = failure()] {
            if (operation.completion) {
                operation.completion(std::nullopt, error);
            }
        });
    }
    void fetchAllSubscriptions(
        std::function<void(std::optional<std::vector<Subscription>>, std::exception_ptr)> completion) override
    {
        async::globalQueue().async(
            [completion = std::move(completion), error = failure()] { completion(std::nullopt, error); });
    }
    void save(Subscription, std::function<void(std::exception_ptr)> completion) override
    {
        async::globalQueue().async([completion = std::move(completion), error = failure()] {
            if (completion) {
                completion(error);
            }
        });
    }
    reactive::Observable<QueryNotification> notifications() const override
    {
        return reactive::Observable<QueryNotification>::never();
    }

private:
    [[nodiscard]] std::exception_ptr failure() const { return std::make_exception_ptr(CloudException(error_)); }

    CloudError error_;
};

} // namespace

std::shared_ptr<Database> unavailableDatabase(CloudError error)
{
    return std::make_shared<UnavailableDatabase>(error);
}

std::shared_ptr<Database> serverDatabaseFromSettings(const QString& urlKey, const QString& tokenKey)
{
    const auto& defaults = settings::UserDefaults::standard();
    const auto url = defaults.string(urlKey);
    const auto token = defaults.string(tokenKey);
    if (!url || url->isEmpty() || !token || token->isEmpty()) {
        return nullptr;
    }
    try {
        return std::make_shared<HttpsDatabase>(HttpsContainer { QUrl(*url), *token });
    } catch (const CloudException& error) {
        return unavailableDatabase(error.code());
    }
}

std::shared_ptr<Database> applicationPublicDatabase()
{
    static const std::shared_ptr<Database> database = []() -> std::shared_ptr<Database> {
        if (auto server = serverDatabaseFromSettings(
                QString::fromLatin1(containerURLSettingKey), QString::fromLatin1(containerTokenSettingKey))) {
            return server;
        }
        const auto folder = settings::UserDefaults::standard().string(QString::fromLatin1(storeFolderSettingKey));
        if (folder && QFileInfo(*folder).isDir()) {
            return std::make_shared<FolderDatabase>(*folder);
        }
        return unavailableDatabase(CloudError::notConfigured);
    }();
    return database;
}

} // namespace platform::cloud
