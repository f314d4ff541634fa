#pragma once

#include <platform/photos/ImageManager.hpp>
#include <platform/photos/PhotoCollections.hpp>

#include <QImage>
#include <QLabel>
#include <QWidget>

namespace photo_library_views {

// A row of the collections list: the newest item's thumbnail (a rounded 52-point square), the album's title and
// its count in parentheses.
class PhotoCollectionsTableViewCell final : public QWidget {
public:
    static constexpr int thumbnailSide = 52;
    static inline const QString reuseIdentifier = QStringLiteral("PhotoCollectionsTableViewCell");

    explicit PhotoCollectionsTableViewCell(QWidget* parent = nullptr);

    void configure(const platform::photos::AssetCollection& collection,
        const platform::photos::FetchResultPtr& assetsFetchResult, int assetCount,
        platform::photos::ImageManager& imageManager);
    void prepareForReuse();

    [[nodiscard]] QString title() const { return titleLabel_->text(); }
    [[nodiscard]] QString countText() const { return countLabel_->text(); }
    [[nodiscard]] const QImage& thumbnail() const { return thumbnail_; }
    [[nodiscard]] platform::photos::ImageRequestId requestID() const { return requestID_; }

    // The thumbnail size in pixels: 52 points at the screen's scale.
    [[nodiscard]] static QSize thumbnailSize();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loadThumbnail(const platform::photos::FetchResultPtr& assetsFetchResult,
        platform::photos::ImageManager& imageManager);

    QLabel* titleLabel_;
    QLabel* countLabel_;
    QImage thumbnail_;
    platform::photos::ImageRequestId requestID_ = 0;
    // Held weakly by results that come back on the main queue after the row may be gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace photo_library_views
