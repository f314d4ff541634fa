#include <HelpView/TutorialManager.hpp>

#include <Common/Names.hpp>
#include <Common/NotificationCenter.hpp>

#include <SampleProjects/SampleProjects.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/cloud/Container.hpp>
#include <platform/errors/ExceptionMessage.hpp>

#include <QDebug>
#include <QUuid>

#include <algorithm>

namespace help_view {

using namespace platform::cloud;
using platform::async::MainQueue;
using platform::async::Promise;

namespace {

constexpr qint64 applicationLevel = 1;

void print(const char* what, const std::exception_ptr& error)
{
    auto line = qWarning().noquote() << "TutorialManager:" << what;
    if (const std::optional<std::string> message = platform::errors::messageOf(error)) {
        line << QString::fromStdString(*message);
    }
}

} // namespace

std::string describe(TutorialManagerError error)
{
    switch (error) {
    case TutorialManagerError::fetchFailed:
        return "the tutorial record could not be fetched";
    }
    return "tutorial list error";
}

TutorialManager::TutorialManager(std::shared_ptr<Database> database, std::vector<Tutorial> builtIns)
    : database_(std::move(database))
    , tutorials_(std::move(builtIns))
{
    std::stable_sort(tutorials_.begin(), tutorials_.end());
}

TutorialManager::~TutorialManager()
{
    notificationObserver_.dispose();
}

std::shared_ptr<TutorialManager> TutorialManager::make(
    std::shared_ptr<Database> database, common::NotificationCenter& center, std::vector<Tutorial> builtIns)
{
    std::shared_ptr<TutorialManager> manager(new TutorialManager(std::move(database), std::move(builtIns)));
    manager->start(center);
    return manager;
}

TutorialManager& TutorialManager::shared()
{
    static const std::shared_ptr<TutorialManager> manager
        = make(applicationPublicDatabase(), common::NotificationCenter::defaultCenter(), builtInTutorials());
    return *manager;
}

std::vector<Tutorial> TutorialManager::builtInTutorials()
{
    std::vector<Tutorial> tutorials;
    for (const auto& project : sample_projects::SampleProjects::sampleProjects()) {
        if (auto tutorial = Tutorial::fromSampleProject(project)) {
            tutorials.push_back(std::move(*tutorial));
        }
    }
    return tutorials;
}

void TutorialManager::start(common::NotificationCenter& center)
{
    fetchTutorials(std::nullopt);
    std::weak_ptr<TutorialManager> weak = weak_from_this();
    database_->fetchAllSubscriptions([weak](auto subscriptions, std::exception_ptr error) {
        if (auto manager = weak.lock()) {
            manager->subscribeIfNeeded(subscriptions, error);
        }
    });
    notificationObserver_ = center.notifications(common::NotificationName::tutorialNotificationReceived)
                                .subscribe([weak](const common::Notification& notification) {
                                    const QVariant value
                                        = notification.userInfo.value(common::tutorialNotificationKey.toString());
                                    auto manager = weak.lock();
                                    if (!manager || !value.canConvert<QueryNotification>()) {
                                        return;
                                    }
                                    manager->handleQueryNotification(value.value<QueryNotification>());
                                });
}

std::optional<Tutorial> TutorialManager::onboardingTutorial() const
{
    const auto found = std::find_if(tutorials_.begin(), tutorials_.end(),
        [](const Tutorial& tutorial) { return tutorial.id == QLatin1String("onboarding"); });
    return found != tutorials_.end() ? std::optional<Tutorial>(*found) : std::nullopt;
}

void TutorialManager::fetchTutorials(const std::optional<QueryCursor>& cursor)
{
    QueryOperation operation;
    if (cursor) {
        operation.start = *cursor;
    } else {
        operation.start = Query { QStringLiteral("Tutorial"),
            Predicate(QStringLiteral("appVersion <= %@"), { QVariant(applicationLevel) }),
            { SortDescriptor { QStringLiteral("sortDate"), true } } };
    }
    operation.desiredKeys = Tutorial::recordKeys;
    auto page = std::make_shared<std::vector<Tutorial>>();
    operation.recordFetched = [page](const Record& record) {
        if (auto tutorial = Tutorial::fromRecord(record)) {
            page->push_back(std::move(*tutorial));
        }
    };
    std::weak_ptr<TutorialManager> weak = weak_from_this();
    operation.completion = [weak, page](std::optional<QueryCursor> next, std::exception_ptr error) {
        if (error) {
            print("the tutorial query failed:", error);
        }
        MainQueue::async([weak, page, next = std::move(next)] {
            if (auto manager = weak.lock()) {
                manager->merge(std::move(*page));
                if (next) {
                    manager->fetchTutorials(next);
                }
            }
        });
    };
    database_->add(std::move(operation));
}

void TutorialManager::merge(std::vector<Tutorial> page)
{
    // A record already listed (a notification may have brought it first) replaces its row.
    bool replaced = false;
    std::vector<std::pair<Tutorial, bool>> merged;
    merged.reserve(tutorials_.size() + page.size());
    for (auto& tutorial : tutorials_) {
        merged.emplace_back(std::move(tutorial), false);
    }
    for (auto& tutorial : page) {
        const auto same = tutorial.recordName ? std::find_if(merged.begin(), merged.end(),
                              [&](const auto& entry) { return entry.first.recordName == tutorial.recordName; })
                                              : merged.end();
        if (same != merged.end()) {
            same->first = std::move(tutorial);
            replaced = true;
        } else {
            merged.emplace_back(std::move(tutorial), true);
        }
    }
    std::stable_sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    tutorials_.clear();
    std::vector<int> inserted;
    for (std::size_t index = 0; index < merged.size(); ++index) {
        if (merged[index].second) {
            inserted.push_back(static_cast<int>(index));
        }
        tutorials_.push_back(std::move(merged[index].first));
    }
    if (auto delegate = delegate_.lock()) {
        if (replaced) {
            delegate->reloadTutorials();
        } else if (!inserted.empty()) {
            delegate->insertTutorials(inserted);
        }
    }
}

void TutorialManager::subscribeIfNeeded(
    const std::optional<std::vector<Subscription>>& subscriptions, std::exception_ptr error)
{
    if (!subscriptions) {
        if (error) {
            print("the subscriptions could not be listed:", error);
        }
        return;
    }
    if (!subscriptions->empty()) {
        return;
    }
    Subscription subscription { QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("Tutorial"),
        Predicate::always(),
        Subscription::firesOnRecordCreation | Subscription::firesOnRecordUpdate | Subscription::firesOnRecordDeletion,
        true };
    database_->save(std::move(subscription), [](std::exception_ptr saveError) {
        if (saveError) {
            print("the subscription could not be saved:", saveError);
        }
    });
}

void TutorialManager::handleQueryNotification(const QueryNotification& notification)
{
    if (!notification.recordID) {
        return;
    }
    const RecordID recordID = *notification.recordID;
    std::weak_ptr<TutorialManager> weak = weak_from_this();
    switch (notification.reason) {
    case QueryNotification::Reason::recordCreated:
        fetchTutorial(recordID)
            .then([weak](const Tutorial& tutorial) {
                if (auto manager = weak.lock()) {
                    manager->insertTutorial(tutorial);
                }
            })
            .catchError([](std::exception_ptr error) { print("a created tutorial could not be fetched:", error); });
        break;
    case QueryNotification::Reason::recordUpdated:
        fetchTutorial(recordID)
            .then([weak, recordName = recordID.recordName](const Tutorial& tutorial) {
                if (auto manager = weak.lock()) {
                    manager->updateTutorial(tutorial, recordName);
                }
            })
            .catchError([](std::exception_ptr error) { print("an updated tutorial could not be fetched:", error); });
        break;
    case QueryNotification::Reason::recordDeleted:
        if (const auto index = indexOfRecord(recordID.recordName)) {
            tutorials_.erase(tutorials_.begin() + static_cast<std::ptrdiff_t>(*index));
            if (auto delegate = delegate_.lock()) {
                delegate->deleteTutorial(static_cast<int>(*index));
            }
        }
        break;
    }
}

Promise<Tutorial> TutorialManager::fetchTutorial(const RecordID& recordID)
{
    auto [promise, resolver] = Promise<Tutorial>::pending();
    FetchRecordsOperation operation;
    operation.recordIDs = { recordID };
    operation.desiredKeys = Tutorial::recordKeys;
    operation.completion = [resolver = resolver, name = recordID.recordName](
                               std::map<QString, Record> records, std::exception_ptr error) {
        const auto found = records.find(name);
        if (found != records.end()) {
            // A record that cannot be read as a tutorial settles as a failed fetch; the list stays as it is.
            if (auto tutorial = Tutorial::fromRecord(found->second)) {
                resolver.fulfill(std::move(*tutorial));
                return;
            }
            resolver.reject(TutorialManagerException(TutorialManagerError::fetchFailed, name));
            return;
        }
        if (error) {
            resolver.reject(error);
        } else {
            resolver.reject(TutorialManagerException(TutorialManagerError::fetchFailed, name));
        }
    };
    database_->add(std::move(operation));
    return promise;
}

std::optional<std::size_t> TutorialManager::indexOfRecord(const QString& recordName) const
{
    const auto found = std::find_if(tutorials_.begin(), tutorials_.end(),
        [&](const Tutorial& tutorial) { return tutorial.recordName == recordName; });
    if (found == tutorials_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - tutorials_.begin());
}

std::size_t TutorialManager::insertionIndex(const Tutorial& tutorial) const
{
    const auto later = std::find_if(tutorials_.begin(), tutorials_.end(),
        [&](const Tutorial& listed) { return listed.sortDate > tutorial.sortDate; });
    return static_cast<std::size_t>(later - tutorials_.begin());
}

void TutorialManager::insertTutorial(const Tutorial& tutorial)
{
    if (tutorial.appVersion > applicationLevel) {
        return;
    }
    // A record already listed (the query brought it too) is replaced, never listed twice.
    if (tutorial.recordName && indexOfRecord(*tutorial.recordName)) {
        updateTutorial(tutorial, *tutorial.recordName);
        return;
    }
    const std::size_t index = insertionIndex(tutorial);
    tutorials_.insert(tutorials_.begin() + static_cast<std::ptrdiff_t>(index), tutorial);
    if (auto delegate = delegate_.lock()) {
        delegate->insertTutorials({ static_cast<int>(index) });
    }
}

void TutorialManager::updateTutorial(const Tutorial& tutorial, const QString& recordName)
{
    const auto old = indexOfRecord(recordName);
    if (!old) {
        return;
    }
    tutorials_.erase(tutorials_.begin() + static_cast<std::ptrdiff_t>(*old));
    auto delegate = delegate_.lock();
    if (tutorial.appVersion > applicationLevel) {
        if (delegate) {
            delegate->deleteTutorial(static_cast<int>(*old));
        }
        return;
    }
    const std::size_t index = insertionIndex(tutorial);
    tutorials_.insert(tutorials_.begin() + static_cast<std::ptrdiff_t>(index), tutorial);
    if (!delegate) {
        return;
    }
    if (index != *old) {
        delegate->reloadTutorials();
    } else {
        delegate->reloadTutorial(static_cast<int>(*old));
    }
}

} // namespace help_view
