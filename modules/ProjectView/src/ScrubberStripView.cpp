#include "ScrubberStripView.hpp"

#include "ProjectScrubberCollectionViewCell.hpp"

#include "ProjectView/ScrubberGeometry.hpp"

#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace project_view {

ScrubberStripView::ScrubberStripView(QWidget* parent)
    : QWidget(parent)
    , scroller_(*this, [this] { placeCells(); })
{
}

void ScrubberStripView::setCellCount(int count)
{
    cellCount_ = std::max(0, count);
    scroller_.model().setContentSize(QSizeF(scrubber_geometry::itemSize.width() * cellCount_, scrubber_geometry::itemSize.height()));
    for (auto& cell : cells_) {
        if (cell) {
            // Reloaded: every cell takes its number again.
            cell->setIndex(-1);
        }
    }
    placeCells();
}

std::vector<ProjectScrubberCollectionViewCell*> ScrubberStripView::visibleCells() const
{
    std::vector<ProjectScrubberCollectionViewCell*> shown;
    for (const auto& cell : cells_) {
        if (cell && !cell->isHidden()) {
            shown.push_back(cell);
        }
    }
    return shown;
}

void ScrubberStripView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scroller_.model().setViewportSize(QSizeF(size()));
    if (willLayOut) {
        willLayOut();
    }
    placeCells();
}

void ScrubberStripView::wheelEvent(QWheelEvent* event)
{
    scroller_.scrollByWheel(*event);
}

void ScrubberStripView::placeCells()
{
    const double cellWidth = scrubber_geometry::itemSize.width();
    const double offset = scroller_.model().contentOffset().x();
    const int first = std::max(0, static_cast<int>(std::floor(offset / cellWidth)));
    const int last = std::min(cellCount_ - 1, static_cast<int>(std::ceil((offset + width()) / cellWidth)) - 1);
    std::erase_if(cells_, [](const QPointer<ProjectScrubberCollectionViewCell>& cell) { return cell.isNull(); });
    // Cells out of sight are free for reuse; cells still in sight keep their number.
    std::vector<ProjectScrubberCollectionViewCell*> free;
    std::vector<bool> placed(static_cast<std::size_t>(std::max(0, last - first + 1)), false);
    for (const auto& cell : cells_) {
        const int index = cell->index();
        if (index >= first && index <= last && !placed[static_cast<std::size_t>(index - first)]) {
            placed[static_cast<std::size_t>(index - first)] = true;
            continue;
        }
        cell->hide();
        cell->setIndex(-1);
        free.push_back(cell);
    }
    const QSize size = scrubber_geometry::itemSize.toSize();
    for (int index = first; index <= last; ++index) {
        if (placed[static_cast<std::size_t>(index - first)]) {
            continue;
        }
        ProjectScrubberCollectionViewCell* cell = nullptr;
        if (free.empty()) {
            cell = new ProjectScrubberCollectionViewCell(size, this);
            cells_.emplace_back(cell);
        } else {
            cell = free.back();
            free.pop_back();
        }
        cell->setIndex(index);
    }
    const int top = (height() - size.height()) / 2;
    for (const auto& cell : cells_) {
        const int index = cell->index();
        if (index < first || index > last) {
            continue;
        }
        cell->move(static_cast<int>(std::lround(index * cellWidth - offset)), top);
        cell->show();
    }
}

} // namespace project_view
