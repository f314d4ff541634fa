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
    const auto found = visible_.find(index);
    return found == visible_.end() ? nullptr : found->second;
}

void PhotoGridView::updateScrollRange()
{
    const int rows = (count() + columns() - 1) / columns();
    const int height = insets_.top() + insets_.bottom() + rows * (itemSide_ + spacing) - (rows > 0 ? spacing : 0);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
}

void PhotoGridView::recycle(PhotoLibraryAssetCollectionViewCell* cell)
{
    cell->hide();
    reusable_.push_back(cell);
}

PhotoLibraryAssetCollectionViewCell* PhotoGridView::dequeueCell(int index)
{
    const QRect frame = frameOfItem(index).translated(0, -verticalScrollBar()->value());
    PhotoLibraryAssetCollectionViewCell* cell = nullptr;
    if (!reusable_.empty()) {
        cell = reusable_.back();
        reusable_.pop_back();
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
    const std::vector<int> shown = indexesOfItems(bounds());
    for (auto entry = visible_.begin(); entry != visible_.end();) {
        if (!std::binary_search(shown.begin(), shown.end(), entry->first)) {
            recycle(entry->second);
            entry = visible_.erase(entry);
        } else {
            ++entry;
        }
    }
    const int offset = verticalScrollBar()->value();
    for (const int index : shown) {
        const auto found = visible_.find(index);
        if (found == visible_.end()) {
            visible_[index] = dequeueCell(index);
        } else if (runningAnimations_ == 0) {
            found->second->setGeometry(frameOfItem(index).translated(0, -offset));
        }
    }
}

void PhotoGridView::reloadData()
{
    for (const auto& [index, cell] : visible_) {
        recycle(cell);
    }
    visible_.clear();
    currentItem_ = std::min(currentItem_, count() - 1);
    layoutCells();
}

void PhotoGridView::performBatchUpdates(const std::function<std::optional<int>(int oldIndex)>& newIndexOf)
{
    std::map<int, PhotoLibraryAssetCollectionViewCell*> kept;
    const int offset = verticalScrollBar()->value();
    for (const auto& [oldIndex, cell] : visible_) {
        const std::optional<int> newIndex = newIndexOf(oldIndex);
        if (!newIndex) {
            recycle(cell);
            continue;
        }
        kept[*newIndex] = cell;
        const QRect target = frameOfItem(*newIndex).translated(0, -offset);
        if (cell->geometry() != target) {
            auto* animation = new QPropertyAnimation(cell, "geometry", cell);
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
        }
    }
    visible_ = std::move(kept);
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
    const QRect frame = frameOfItem(currentItem_);
    QScrollBar* bar = verticalScrollBar();
    if (frame.top() < bar->value()) {
        bar->setValue(frame.top() - insets_.top());
    } else if (frame.bottom() > bar->value() + viewport()->height()) {
        bar->setValue(frame.bottom() + insets_.bottom() - viewport()->height());
    }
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
