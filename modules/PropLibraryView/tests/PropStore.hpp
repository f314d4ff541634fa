#pragma once

#include <platform/cloud/Database.hpp>
#include <platform/cloud/FolderDatabase.hpp>

#include <QColor>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace prop_library_view::testing {

// A prop library in a folder store: props listed in the given order (by "sortDate"), each with a thumbnail of
// its own colour and a payload, and the tag records.
class PropStore {
public:
    explicit PropStore(int pageSize = 100);

    // A prop with a thumbnail (none: no thumbnail asset) and a "LegacyData" record unless `withPayload` is false.
    void addProp(const QString& propId, std::optional<QColor> thumbnail, bool withPayload = true);
    void addTag(const QString& tag, const QStringList& props);
    void save(const platform::cloud::Record& record) { database_->saveRecord(record); }
    [[nodiscard]] static QColor colorOf(int index) { return QColor::fromHsv((index * 37) % 360, 200, 220); }

    [[nodiscard]] const std::shared_ptr<platform::cloud::FolderDatabase>& database() const { return database_; }
    [[nodiscard]] QString folder() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QTemporaryDir files_;
    std::shared_ptr<platform::cloud::FolderDatabase> database_;
    int saved_ = 0;
};

// Passes operations on to another store, holding the fetches by name until the test lets them go, and
// counting what was asked.
class HeldDatabase final : public platform::cloud::Database {
public:
    explicit HeldDatabase(std::shared_ptr<platform::cloud::Database> inner)
        : inner_(std::move(inner))
    {
    }

    bool holdFetches = false;

    void add(platform::cloud::FetchRecordsOperation operation) override;
    void add(platform::cloud::QueryOperation operation) override;
    void fetchAllSubscriptions(std::function<void(std::optional<std::vector<platform::cloud::Subscription>>,
            std::exception_ptr)> completion) override
    {
        inner_->fetchAllSubscriptions(std::move(completion));
    }
    void save(platform::cloud::Subscription subscription, std::function<void(std::exception_ptr)> completion) override
    {
        inner_->save(std::move(subscription), std::move(completion));
    }
    [[nodiscard]] platform::reactive::Observable<platform::cloud::QueryNotification> notifications() const override
    {
        return inner_->notifications();
    }

    // The record names of every fetch asked for, in order.
    [[nodiscard]] std::vector<QStringList> fetchedNames() const;
    [[nodiscard]] int queries() const;
    [[nodiscard]] std::size_t heldCount() const;
    // Lets the held fetch at `index` (in the order asked) go on.
    void release(std::size_t index);

private:
    std::shared_ptr<platform::cloud::Database> inner_;
    mutable std::mutex mutex_;
    std::vector<QStringList> fetchedNames_;
    std::deque<std::optional<platform::cloud::FetchRecordsOperation>> held_;
    int queries_ = 0;
};

} // namespace prop_library_view::testing
