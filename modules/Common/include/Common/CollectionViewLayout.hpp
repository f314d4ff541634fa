#pragma once

#include <Common/CollectionIndexPaths.hpp>

#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

class QAbstractItemView;

namespace common {

// What a collection layout tells about one element it places.
struct LayoutAttributes {
    enum class Category { cell, supplementaryView, decorationView };

    IndexPath indexPath;
    QRectF frame; // in the collection's content coordinates
    Category category = Category::cell;
};

// The layout of a scrolling collection of elements.
class CollectionLayout {
public:
    virtual ~CollectionLayout() = default;

    // The attributes of every element (cells, supplementary and decoration views alike) whose frame meets the
    // rectangle, in the layout's order; none when the layout cannot answer.
    virtual std::optional<std::vector<LayoutAttributes>> layoutAttributesForElements(const QRectF& rect) const = 0;
};

// A layout read from a Qt item view over a flat model: row r of the root is item r of section 0, its frame
// the row's visual rectangle moved into content coordinates by the scroll offsets. The view scrolls per pixel
// while adapted, so that its scroll bar values are content offsets. The view must outlive the adapter.
class ItemViewLayout final : public CollectionLayout {
public:
    explicit ItemViewLayout(QAbstractItemView& view);

    std::optional<std::vector<LayoutAttributes>> layoutAttributesForElements(const QRectF& rect) const override;

private:
    QAbstractItemView& view_;
};

// The index paths of the elements in a rectangle of content coordinates, in the layout's order; none when the
// layout answers nothing.
std::optional<std::vector<IndexPath>> indexPathsForElements(const CollectionLayout& layout, const QRectF& rect);

// For a vertically scrolling visible area that moved from `oldRect` to `newRect`: calls `added` with each strip
// that came into view and `removed` with each that left it (strips span the new rectangle's x and width), in
// the order: added below, added above, removed below, removed above. Rectangles that do not meet give added
// with the new one, then removed with the old one.
void differencesBetweenRects(const QRectF& oldRect, const QRectF& newRect,
    const std::function<void(const QRectF&)>& removed, const std::function<void(const QRectF&)>& added);

} // namespace common
