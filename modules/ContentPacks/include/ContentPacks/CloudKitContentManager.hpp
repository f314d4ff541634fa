#pragma once

#include <ContentPacks/Content.hpp>

#include <platform/cloud/Database.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace content_packs {

// Told of packs appended to the manager's list, by their rows.
class ContentManagerDelegate {
public:
    virtual ~ContentManagerDelegate() = default;
    virtual void contentsAppended(const std::vector<int>& rows) = 0;
};

// The packs the catalogue lists.
class ContentManager {
public:
    virtual ~ContentManager() = default;
    [[nodiscard]] virtual const std::vector<Content>& contents() const = 0;
    [[nodiscard]] virtual std::shared_ptr<ContentManagerDelegate> delegate() const = 0;
    virtual void setDelegate(std::weak_ptr<ContentManagerDelegate> delegate) = 0;
};

// Reads every "Content" record of the store once, newest first by "sortDate", page after page, and keeps the
// packs. Used on the main thread; the store's answers are applied there.
class CloudKitContentManager final : public ContentManager, public std::enable_shared_from_this<CloudKitContentManager> {
public:
    // The manager of the application's public store; it reads nothing while no content host is configured.
    [[nodiscard]] static std::shared_ptr<CloudKitContentManager> shared();
    // Starts reading at once.
    [[nodiscard]] static std::shared_ptr<CloudKitContentManager> make(std::shared_ptr<platform::cloud::Database> database);

    [[nodiscard]] const std::vector<Content>& contents() const override { return _contents; }
    [[nodiscard]] std::shared_ptr<ContentManagerDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ContentManagerDelegate> delegate) override { delegate_ = std::move(delegate); }

    // Reads one page: from the start without a cursor.
    void queryContents(std::optional<platform::cloud::QueryCursor> cursor = std::nullopt);

private:
    explicit CloudKitContentManager(std::shared_ptr<platform::cloud::Database> database);

    std::shared_ptr<platform::cloud::Database> _database;
    std::vector<Content> _contents;
    std::weak_ptr<ContentManagerDelegate> delegate_;
};

} // namespace content_packs
