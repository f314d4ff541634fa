#pragma once

#include <HelpView/Tutorial.hpp>

#include <platform/async/Promise.hpp>
#include <platform/cloud/Database.hpp>
#include <platform/errors/CodedException.hpp>
#include <platform/reactive/Disposable.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace common {
class NotificationCenter;
}

namespace help_view {

enum class TutorialManagerError {
    // A record a notification announced was not returned (or could not be read) and the store gave no error.
    fetchFailed,
};
[[nodiscard]] std::string describe(TutorialManagerError error);
using TutorialManagerException = platform::errors::CodedException<TutorialManagerError>;

// Told of the list's changes after they are made; rows are the list's positions, in one section.
class TutorialManagerDelegate {
public:
    virtual ~TutorialManagerDelegate() = default;
    // Ascending positions.
    virtual void insertTutorials(const std::vector<int>& indexes) = 0;
    virtual void deleteTutorial(int index) = 0;
    virtual void reloadTutorial(int index) = 0;
    virtual void reloadTutorials() = 0;
};

// The tutorials the index shows: the built-in ones at once, then the "Tutorial" records of the cloud store
// page by page, kept sorted by date, and followed through a query subscription whose notifications arrive
// through the notification centre. One row per tutorial record: a record that arrives again replaces its row.
// Main thread.
class TutorialManager : public std::enable_shared_from_this<TutorialManager> {
public:
    // Starts the first query, the subscription check and the notification observer.
    [[nodiscard]] static std::shared_ptr<TutorialManager> make(std::shared_ptr<platform::cloud::Database> database,
        common::NotificationCenter& center, std::vector<Tutorial> builtIns);
    // Over the application's cloud database, the default centre and the sample catalogue's tutorials.
    static TutorialManager& shared();
    // The catalogue's tutorials whose page and picture exist.
    [[nodiscard]] static std::vector<Tutorial> builtInTutorials();

    ~TutorialManager();
    TutorialManager(const TutorialManager&) = delete;
    TutorialManager& operator=(const TutorialManager&) = delete;

    [[nodiscard]] const std::vector<Tutorial>& tutorials() const { return tutorials_; }
    [[nodiscard]] std::optional<Tutorial> onboardingTutorial() const;

    void setDelegate(std::weak_ptr<TutorialManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    [[nodiscard]] std::shared_ptr<TutorialManagerDelegate> delegate() const { return delegate_.lock(); }

    // The ten fields of one record as a tutorial.
    [[nodiscard]] platform::async::Promise<Tutorial> fetchTutorial(const platform::cloud::RecordID& recordID);
    void handleQueryNotification(const platform::cloud::QueryNotification& notification);

private:
    TutorialManager(std::shared_ptr<platform::cloud::Database> database, std::vector<Tutorial> builtIns);
    void start(common::NotificationCenter& center);
    void fetchTutorials(const std::optional<platform::cloud::QueryCursor>& cursor);
    void merge(std::vector<Tutorial> page);
    void subscribeIfNeeded(
        const std::optional<std::vector<platform::cloud::Subscription>>& subscriptions, std::exception_ptr error);
    void insertTutorial(const Tutorial& tutorial);
    void updateTutorial(const Tutorial& tutorial, const QString& recordName);
    [[nodiscard]] std::optional<std::size_t> indexOfRecord(const QString& recordName) const;
    [[nodiscard]] std::size_t insertionIndex(const Tutorial& tutorial) const;

    std::shared_ptr<platform::cloud::Database> database_;
    std::vector<Tutorial> tutorials_;
    platform::reactive::Disposable notificationObserver_;
    std::weak_ptr<TutorialManagerDelegate> delegate_;
};

} // namespace help_view
