#include <ContentPacks/CloudKitContentManager.hpp>

#include <ContentPacks/ContentHost.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/cloud/Container.hpp>

namespace content_packs {

CloudKitContentManager::CloudKitContentManager(std::shared_ptr<platform::cloud::Database> database)
    : _database(std::move(database))
{
}

std::shared_ptr<CloudKitContentManager> CloudKitContentManager::make(std::shared_ptr<platform::cloud::Database> database)
{
    std::shared_ptr<CloudKitContentManager> manager(new CloudKitContentManager(std::move(database)));
    manager->queryContents();
    return manager;
}

std::shared_ptr<CloudKitContentManager> CloudKitContentManager::shared()
{
    static const std::shared_ptr<CloudKitContentManager> manager = [] {
        if (!ContentHost::configured()) {
            // Packs whose pages cannot be opened are not listed.
            return std::shared_ptr<CloudKitContentManager>(new CloudKitContentManager(nullptr));
        }
        return make(platform::cloud::applicationPublicDatabase());
    }();
    return manager;
}

void CloudKitContentManager::queryContents(std::optional<platform::cloud::QueryCursor> cursor)
{
    if (!_database) {
        return;
    }
    platform::cloud::QueryOperation operation;
    if (cursor) {
        operation.start = std::move(*cursor);
    } else {
        operation.start = platform::cloud::Query { QStringLiteral("Content"), platform::cloud::Predicate::always(),
            { platform::cloud::SortDescriptor { QStringLiteral("sortDate"), false } } };
    }
    auto fetched = std::make_shared<std::vector<Content>>();
    operation.recordFetched = [fetched](const platform::cloud::Record& record) {
        if (auto content = Content::fromRecord(record)) {
            fetched->push_back(std::move(*content));
        }
    };
    operation.completion = [fetched, weak = weak_from_this()](
                               std::optional<platform::cloud::QueryCursor> next, std::exception_ptr) {
        // A failed page still hands over what it read; there is no retry.
        platform::async::MainQueue::async([fetched, weak, next = std::move(next)] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            std::vector<int> rows;
            for (std::size_t index = 0; index < fetched->size(); ++index) {
                rows.push_back(static_cast<int>(self->_contents.size() + index));
            }
            self->_contents.insert(self->_contents.end(), fetched->begin(), fetched->end());
            if (const auto delegate = self->delegate()) {
                delegate->contentsAppended(rows);
            }
            if (next) {
                self->queryContents(next);
            }
        });
    };
    _database->add(std::move(operation));
}

} // namespace content_packs
