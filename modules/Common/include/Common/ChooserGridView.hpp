#pragma once

#include <Common/VisibleGridCells.hpp>

#include <QAbstractScrollArea>
#include <QMargins>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

namespace common {

// A vertically scrolling grid of one section laid out as a flow: items left to right in rows, a row as high as
// its highest item. Only the cells on screen exist; cells that scroll away are kept for reuse. A click or
// Return picks an item, arrows move the current item, the wheel scrolls, Escape and Alt+Left ask to close.
class ChooserGridView final : public QAbstractScrollArea {
public:
    struct DataSource {
        std::function<int()> numberOfItems;
        // A new cell; the grid owns it.
        std::function<QWidget*()> makeCell;
        std::function<void(QWidget& cell, int index)> configureCell;
        // Runs before a kept cell shows another item.
        std::function<void(QWidget& cell)> prepareForReuse;
        // The size of an item; the layout's item size when absent.
        std::function<QSize(int index)> sizeForItem;
    };
    struct Layout {
        QSize itemSize { 8, 8 };
        int lineSpacing = 2;
        int interitemSpacing = 2;
        QMargins sectionInsets { 2, 2, 2, 2 };

        friend bool operator==(const Layout&, const Layout&) = default;
    };

    // Square items in columns of about 92 points across a parent of width W, 2 points apart: the number of
    // columns, the side of an item and the left and right inset. At least one column of at least one point,
    // whatever the width.
    struct SquareColumns {
        int columns = 1;
        int side = 1;
        int horizontalInset = 0;
    };
    [[nodiscard]] static SquareColumns squareColumns(int width);
    // The width items can take: the grid's less its scroll bar's while the bar shows, so that no column is under
    // the bar. Fewer columns never make the bar go again, so the columns settle.
    [[nodiscard]] int itemAreaWidth() const;

    explicit ChooserGridView(QWidget* parent = nullptr);
    ~ChooserGridView() override;

    void setDataSource(DataSource dataSource);
    std::function<void(int index)> didSelectItem;
    std::function<void()> didScroll;
    std::function<void()> didResize;
    // Escape or Alt+Left: the desktop's swipe to the right.
    std::function<void()> didRequestClose;

    // The named colour behind the cells, applied again when the appearance changes.
    void setBackgroundColorName(const QString& name);

    [[nodiscard]] const Layout& layout() const { return layout_; }
    void setLayout(Layout layout);

    [[nodiscard]] int numberOfItems() const { return static_cast<int>(frames_.size()); }
    // In content coordinates.
    [[nodiscard]] QRect frameOfItem(int index) const;
    [[nodiscard]] QSize contentSize() const { return contentSize_; }
    // The visible area in content coordinates.
    [[nodiscard]] QRect bounds() const;
    [[nodiscard]] std::vector<int> indexesOfItems(const QRect& rect) const;
    // The cell of an item on screen; none when the item is off screen.
    [[nodiscard]] QWidget* cellForItem(int index) const;
    [[nodiscard]] std::vector<int> visibleItems() const;
    [[nodiscard]] int currentItem() const { return currentItem_; }

    // Asks the data source again for everything and shows it.
    void reloadData();
    // Items appended at the end: the cells on screen stay.
    void insertItems(const std::vector<int>& indexes);
    // Sizes asked again (a cell changed what it wants); the cells on screen stay.
    void invalidateLayout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyBackgroundColor();
    void computeFrames();
    void layoutCells();
    [[nodiscard]] QWidget* dequeueCell(int index);
    void moveCurrentItem(int step);
    [[nodiscard]] int itemsPerRow() const;

    DataSource dataSource_;
    Layout layout_;
    std::vector<QRect> frames_;
    QSize contentSize_;
    int tallestItem_ = 0;
    VisibleGridCells<QWidget> cells_;
    int currentItem_ = -1;
    QString backgroundColorName_;
    bool applyingBackground_ = false;
};

// A chooser screen's root view, filled by a new grid that `grid` is set to.
[[nodiscard]] std::unique_ptr<QWidget> makeGridRootView(QPointer<ChooserGridView>& grid);

} // namespace common
