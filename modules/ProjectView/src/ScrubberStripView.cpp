#include "ScrubberStripView.hpp"

#include "ProjectScrubberCollectionViewCell.hpp"

#include "ProjectView/ScrubberGeometry.hpp"

#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace project_view {

using platform::ui::GestureState;
using platform::ui::ScrollEvent;

namespace {

constexpr int wheelPauseMilliseconds = 150;
// Points moved by one notch of a mouse wheel.
constexpr double pointsPerNotch = 48;

} // namespace

ScrubberStripView::ScrubberStripView(QWidget* parent)
    : QWidget(parent)
{
    pan_.attach(this);
    connect(&pan_, &platform::ui::GestureRecognizer::action, this,
        [this](GestureState state) { platform::ui::trackPan(model_, state, pan_.location(this)); });
    modelEvents_ = model_.events().subscribe([this](const ScrollEvent& event) {
        if (event.kind == ScrollEvent::Kind::didScroll) {
            placeCells();
        }
        events_.onNext(event);
    });
    wheelEnd_.setSingleShot(true);
    wheelEnd_.setInterval(wheelPauseMilliseconds);
    connect(&wheelEnd_, &QTimer::timeout, this, [this] {
        ScrollEvent end;
        end.kind = ScrollEvent::Kind::didEndDragging;
        end.contentOffset = model_.contentOffset();
        end.willDecelerate = false;
        events_.onNext(end);
    });
}

ScrubberStripView::~ScrubberStripView()
{
    modelEvents_.dispose();
}

void ScrubberStripView::setCellCount(int count)
{
    cellCount_ = std::max(0, count);
    model_.setContentSize(QSizeF(scrubber_geometry::itemSize.width() * cellCount_, scrubber_geometry::itemSize.height()));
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
    model_.setViewportSize(QSizeF(size()));
    if (willLayOut) {
        willLayOut();
    }
    placeCells();
}

void ScrubberStripView::wheelEvent(QWheelEvent* event)
{
    // A notch is 120 units; a trackpad reports pixels. Shift turns a vertical wheel horizontal in Qt already.
    const QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 120.0 * pointsPerNotch
                                                       : QPointF(event->pixelDelta());
    const double along = delta.x() != 0 ? delta.x() : delta.y();
    const QPointF low = model_.minimumOffset();
    const QPointF high = model_.maximumOffset();
    QPointF offset = model_.contentOffset();
    offset.setX(std::clamp(offset.x() - along, low.x(), std::max(low.x(), high.x())));
    isWheelScrolling_ = true;
    model_.setContentOffset(offset, false);
    isWheelScrolling_ = false;
    wheelEnd_.start();
    event->accept();
}

void ScrubberStripView::placeCells()
{
    const double cellWidth = scrubber_geometry::itemSize.width();
    const double offset = model_.contentOffset().x();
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
