#pragma once

#include <platform/ui/StripScroller.hpp>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace project_view {

class ProjectScrubberCollectionViewCell;

// The scrolling row of one-second cells: a scroll model dragged and flung by the mouse, moved by the wheel
// (horizontal, or vertical with or without Shift), with only the cells in sight made, reused as they scroll.
// A wheel step counts as a touch; a pause of the wheel ends it like a drag released without momentum.
class ScrubberStripView : public QWidget {
    Q_OBJECT

public:
    explicit ScrubberStripView(QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::ScrollModel& scrollModel() { return scroller_.model(); }
    [[nodiscard]] const platform::ui::ScrollModel& scrollModel() const { return scroller_.model(); }
    [[nodiscard]] platform::reactive::Observable<platform::ui::ScrollEvent> events() const
    {
        return scroller_.events();
    }
    // Touched by the mouse or moved by the wheel just now.
    [[nodiscard]] bool isTracking() const { return scroller_.model().isTracking() || scroller_.isWheelScrolling(); }
    [[nodiscard]] bool isDecelerating() const { return scroller_.model().isDecelerating(); }

    void setCellCount(int count);
    [[nodiscard]] int cellCount() const { return cellCount_; }
    // The cells on screen, in no particular order.
    [[nodiscard]] std::vector<ProjectScrubberCollectionViewCell*> visibleCells() const;

    // Runs on every size change, before the cells are placed.
    std::function<void()> willLayOut;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void placeCells();

    int cellCount_ = 0;
    std::vector<QPointer<ProjectScrubberCollectionViewCell>> cells_;
    platform::ui::StripScroller scroller_;
};

} // namespace project_view
