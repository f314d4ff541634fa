#pragma once

#include <QHash>
#include <QImage>
#include <QUuid>

#include <cstdint>
#include <list>
#include <optional>

namespace drawing {

// Images by id, least recently used dropped first once their bytes pass the budget. An image larger than the
// whole budget is not kept.
class ImageCache {
public:
    explicit ImageCache(std::int64_t byteBudget);

    // Marks the image as most recently used.
    [[nodiscard]] std::optional<QImage> image(const QUuid& id);
    void insert(const QUuid& id, const QImage& image);
    void remove(const QUuid& id);

    [[nodiscard]] std::int64_t byteCount() const { return byteCount_; }

private:
    struct Entry {
        QUuid id;
        QImage image;
    };

    void evictOverBudget();

    std::int64_t byteBudget_;
    std::int64_t byteCount_ = 0;
    // Most recently used first.
    std::list<Entry> entries_;
    QHash<QUuid, std::list<Entry>::iterator> index_;
};

} // namespace drawing
