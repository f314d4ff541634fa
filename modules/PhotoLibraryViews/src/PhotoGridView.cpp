#include <PhotoLibraryViews/PhotoGridView.hpp>
#include <Common/GridKeys.hpp>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <algorithm>

namespace photo_library_views {

namespace {

constexpr int moveAnimationMilliseconds = 250;

} // namespace

PhotoGridView::PhotoGridView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    verticalScrollBar()->setSingleStep(30);
}

void PhotoGridView::setItemLayout(int side, QMargins insets)
{
    itemSide_ = std::max(1, side);
    insets_ = insets;
    reloadData();
}

int PhotoGridView::count() const
{
    return dataSource_.numberOfItems ? dataSource_.numberOfItems() : 0;
}

int PhotoGridView::columns() const
{
    const int usable = viewport()->width() - insets_.left() - insets_.right() + spacing;
    return std::max(1, usable / (itemSide_ + spacing));
}

QRect PhotoGridView::frameOfItem(int index) const
{
    const int row = index / columns();
    const int column = index % columns();
    return { insets_.left() + column * (itemSide_ + spacing), insets_.top() + row * (itemSide_ + spacing), itemSide_,
        itemSide_ };
}

QRectF PhotoGridView::bounds() const
{
    return QRectF(0, verticalScrollBar()->value(), viewport()->width(), viewport()->height());
}

std::vector<int> PhotoGridView::indexesOfItems(const QRectF& rect) const
{
    std::vector<int> found;
    const int total = count();
    if (total == 0 || rect.isEmpty()) {
        return found;
    }
    const int rowHeight = itemSide_ + spacing;
    const int firstRow = std::max(0, static_cast<int>((rect.top() - insets_.top()) / rowHeight));
    const int lastRow = static_cast<int>((rect.bottom() - insets_.top()) / rowHeight);
    for (int index = firstRow * columns(); index < total && index < (lastRow + 1) * columns(); ++index) {
        if (QRectF(frameOfItem(index)).intersects(rect)) {
            found.push_back(index);
        }
    }
    return found;
}

PhotoLibraryAssetCollectionViewCell* PhotoGridView::cellForItem(int index) const
{
    return cells_.cellForItem(index);
}

void PhotoGridView::updateScrollRange()
{
    const int rows = (count() + columns() - 1) / columns();
    const int height = insets_.top() + insets_.bottom() + rows * (itemSide_ + spacing) - (rows > 0 ? spacing : 0);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
}

PhotoLibraryAssetCollectionViewCell* PhotoGridView::dequeueCell(int index)
{
    const QRect frame = frameOfItem(index).translated(0, -verticalScrollBar()->value());
    PhotoLibraryAssetCollectionViewCell* cell = cells_.takeReusable();
    if (cell != nullptr) {
        cell->prepareForReuse();
        cell->setGeometry(frame);
    } else {
        cell = new PhotoLibraryAssetCollectionViewCell(frame, viewport());
    }
    if (dataSource_.configureCell) {
        dataSource_.configureCell(*cell, index);
    }
    cell->show();
    return cell;
}

void PhotoGridView::layoutCells()
{
    updateScrollRange();
    const int offset = verticalScrollBar()->value();
    cells_.show(
        indexesOfItems(bounds()),
        [this, offset](PhotoLibraryAssetCollectionViewCell& cell, int index) {
            // A moving cell is placed when its animation ends.
            if (runningAnimations_ == 0) {
                cell.setGeometry(frameOfItem(index).translated(0, -offset));
            }
        },
        [this](int index) { return dequeueCell(index); });
}

void PhotoGridView::reloadData()
{
    cells_.recycleAll();
    currentItem_ = std::min(currentItem_, count() - 1);
    layoutCells();
}

void PhotoGridView::performBatchUpdates(const std::function<std::optional<int>(int oldIndex)>& newIndexOf)
{
    const int offset = verticalScrollBar()->value();
    cells_.reindex(newIndexOf, [this, offset](PhotoLibraryAssetCollectionViewCell& cell, int newIndex) {
        const QRect target = frameOfItem(newIndex).translated(0, -offset);
        if (cell.geometry() == target) {
            return;
        }
        auto* animation = new QPropertyAnimation(&cell, "geometry", &cell);
        animation->setDuration(moveAnimationMilliseconds);
        animation->setEndValue(target);
        ++runningAnimations_;
        connect(animation, &QPropertyAnimation::finished, this, [this] {
            --runningAnimations_;
            if (runningAnimations_ == 0) {
                layoutCells();
            }
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
    if (currentItem_ >= 0) {
        currentItem_ = newIndexOf(currentItem_).value_or(std::min(currentItem_, count() - 1));
    }
    layoutCells();
}

void PhotoGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutCells();
    if (didResize) {
        didResize();
    }
}

void PhotoGridView::scrollContentsBy(int, int)
{
    layoutCells();
    if (didScroll) {
        didScroll();
    }
}

bool PhotoGridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPointF point = mouse->position() + QPointF(0, verticalScrollBar()->value());
            const std::vector<int> hit = indexesOfItems(QRectF(point, QSizeF(0.5, 0.5)));
            if (!hit.empty() && frameOfItem(hit.front()).contains(point.toPoint())) {
                currentItem_ = hit.front();
                if (didSelectItem) {
                    didSelectItem(hit.front());
                }
            }
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void PhotoGridView::moveCurrentItem(int step)
{
    const int total = count();
    if (total == 0) {
        return;
    }
    currentItem_ = std::clamp(currentItem_ < 0 ? 0 : currentItem_ + step, 0, total - 1);
    common::scrollToShowItem(*verticalScrollBar(), frameOfItem(currentItem_), insets_, viewport()->height());
}

void PhotoGridView::keyPressEvent(QKeyEvent* event)
{
    const common::GridKeyActions actions { [this](int step) { moveCurrentItem(step); }, columns(), currentItem_,
        didSelectItem, didRequestClose };
    if (common::handleGridKey(*event, actions)) {
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace photo_library_views
