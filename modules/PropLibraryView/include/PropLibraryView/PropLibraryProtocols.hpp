#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace prop_library_view {

// The grid the prop library tells about changes of its list.
class PropLibraryManagerDelegate {
public:
    virtual ~PropLibraryManagerDelegate() = default;
    // The whole list changed.
    virtual void propLibraryDidReload() = 0;
    // Items appended at the end of the list.
    virtual void propLibraryDidInsertItems(const std::vector<int>& items) = 0;
};

// A cell that shows one prop's thumbnail.
class PropLibraryThumbnailImageConsumer {
public:
    virtual ~PropLibraryThumbnailImageConsumer() = default;
    [[nodiscard]] virtual const std::optional<QString>& propId() const = 0;
    virtual void setPropId(std::optional<QString> propId) = 0;
    virtual void setThumbnailImage(const QImage& image) = 0;
    // The manager holds a consumer only weakly: a cell that is gone gets nothing.
    [[nodiscard]] virtual std::weak_ptr<const void> consumerLifetime() const = 0;
};

} // namespace prop_library_view
