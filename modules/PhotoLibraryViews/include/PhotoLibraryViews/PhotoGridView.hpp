#pragma once

#include <PhotoLibraryViews/PhotoLibraryAssetCollectionViewCell.hpp>

#include <Common/VisibleGridCells.hpp>

#include <QAbstractScrollArea>
#include <QMargins>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace photo_library_views {

// A vertically scrolling grid of square cells in rows (one section). Only the cells on screen exist; cells
// that scroll away are kept for reuse. Clicks pick an item, arrows move the current item, Return or Enter picks
// it, the wheel scrolls, Escape and Alt+Left ask to close.
class PhotoGridView final : public QAbstractScrollArea {
public:
    struct DataSource {
        std::function<int()> numberOfItems;
        std::function<void(PhotoLibraryAssetCollectionViewCell&, int index)> configureCell;
    };

    explicit PhotoGridView(QWidget* parent = nullptr);

    void setDataSource(DataSource dataSource) { dataSource_ = std::move(dataSource); }
    std::function<void(int index)> didSelectItem;
    std::function<void()> didScroll;
    std::function<void()> didResize;
    // Escape or Alt+Left: the desktop's swipe to the right.
    std::function<void()> didRequestClose;

    [[nodiscard]] int itemSide() const { return itemSide_; }
    [[nodiscard]] QMargins sectionInsets() const { return insets_; }
    void setItemLayout(int side, QMargins insets);
    static constexpr int spacing = 2;

    // The visible area in content coordinates.
    [[nodiscard]] QRectF bounds() const;
    [[nodiscard]] QRect frameOfItem(int index) const;
    [[nodiscard]] std::vector<int> indexesOfItems(const QRectF& rect) const;
    // The cell of an item on screen; none when the item is off screen.
    [[nodiscard]] PhotoLibraryAssetCollectionViewCell* cellForItem(int index) const;
    [[nodiscard]] int currentItem() const { return currentItem_; }

    void reloadData();
    // Keeps the cells of the items that stay (moving them to their new places with an animation), drops those
    // of removed items and brings in new ones. `newIndexOf` maps an old index to its new one.
    void performBatchUpdates(const std::function<std::optional<int>(int oldIndex)>& newIndexOf);
    [[nodiscard]] bool isAnimating() const { return runningAnimations_ > 0; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] int columns() const;
    [[nodiscard]] int count() const;
    void updateScrollRange();
    void layoutCells();
    [[nodiscard]] PhotoLibraryAssetCollectionViewCell* dequeueCell(int index);
    void moveCurrentItem(int step);

    DataSource dataSource_;
    int itemSide_ = 90;
    QMargins insets_ { 2, 2, 2, 2 };
    common::VisibleGridCells<PhotoLibraryAssetCollectionViewCell> cells_;
    int currentItem_ = -1;
    int runningAnimations_ = 0;
};

} // namespace photo_library_views
