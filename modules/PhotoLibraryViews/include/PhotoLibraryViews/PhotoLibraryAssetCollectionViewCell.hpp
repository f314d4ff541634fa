#pragma once

#include <PhotoLibraryViews/ProgressRingView.hpp>

#include <platform/photos/ImageManager.hpp>

#include <QImage>
#include <QWidget>

namespace photo_library_views {

// What a grid cell shows: a thumbnail filling it (cropped, centred), and the id of the thumbnail request it
// waits for (0 when none), set by the grid.
class AssetCellContentView final : public QWidget {
public:
    explicit AssetCellContentView(QWidget* parent = nullptr);

    [[nodiscard]] const QImage& contents() const { return contents_; }
    void setContents(QImage image);

    platform::photos::ImageRequestId tag = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage contents_;
};

// A cell of the photo grid: its content view, and a hidden progress ring that the grid shows while the cell's
// item is fetched. The ring is placed once, centred in the size the cell is made with.
class PhotoLibraryAssetCollectionViewCell final : public QWidget {
public:
    static constexpr int ringSide = 40;
    static inline const QString reuseIdentifier = QStringLiteral("PhotoLibraryAssetCollectionViewCell");

    explicit PhotoLibraryAssetCollectionViewCell(const QRect& frame, QWidget* parent = nullptr);

    [[nodiscard]] AssetCellContentView* contentView() const { return contentView_; }
    [[nodiscard]] ProgressRingView* progressView() const { return progressView_; }

    // Before the cell shows another item: the ring hidden and empty.
    void prepareForReuse();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AssetCellContentView* contentView_;
    ProgressRingView* progressView_;
};

} // namespace photo_library_views
