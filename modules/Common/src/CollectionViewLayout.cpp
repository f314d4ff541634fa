#include <Common/CollectionViewLayout.hpp>

#include <Common/GeometryRects.hpp>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QScrollBar>

namespace common {

ItemViewLayout::ItemViewLayout(QAbstractItemView& view)
    : view_(view)
{
    view_.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

std::optional<std::vector<LayoutAttributes>> ItemViewLayout::layoutAttributesForElements(const QRectF& rect) const
{
    const QAbstractItemModel* model = view_.model();
    if (!model) {
        return std::nullopt;
    }
    const QPointF scrollOffset(view_.horizontalScrollBar()->value(), view_.verticalScrollBar()->value());
    std::vector<LayoutAttributes> attributes;
    const int rows = model->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QRectF frame = QRectF(view_.visualRect(model->index(row, 0))).translated(scrollOffset);
        if (!frame.isEmpty() && frame.intersects(rect)) {
            attributes.push_back({ IndexPath { 0, row }, frame, LayoutAttributes::Category::cell });
        }
    }
    return attributes;
}

std::optional<std::vector<IndexPath>> indexPathsForElements(const CollectionLayout& layout, const QRectF& rect)
{
    const auto attributes = layout.layoutAttributesForElements(rect);
    if (!attributes) {
        return std::nullopt;
    }
    std::vector<IndexPath> paths;
    paths.reserve(attributes->size());
    for (const LayoutAttributes& element : *attributes) {
        paths.push_back(element.indexPath);
    }
    return paths;
}

void differencesBetweenRects(const QRectF& oldRect, const QRectF& newRect,
    const std::function<void(const QRectF&)>& removed, const std::function<void(const QRectF&)>& added)
{
    if (!oldRect.intersects(newRect)) {
        added(newRect);
        removed(oldRect);
        return;
    }
    const auto strip
        = [&](double fromY, double toY) { return QRectF(newRect.x(), fromY, newRect.width(), toY - fromY); };
    const double oldMinY = minY(oldRect);
    const double oldMaxY = maxY(oldRect);
    const double newMinY = minY(newRect);
    const double newMaxY = maxY(newRect);
    if (oldMaxY < newMaxY) {
        added(strip(oldMaxY, newMaxY));
    }
    if (newMinY < oldMinY) {
        added(strip(newMinY, oldMinY));
    }
    if (oldMaxY > newMaxY) {
        removed(strip(newMaxY, oldMaxY));
    }
    if (oldMinY < newMinY) {
        removed(strip(oldMinY, newMinY));
    }
}

} // namespace common
