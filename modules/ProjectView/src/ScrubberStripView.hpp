#pragma once

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/PanGestureRecognizer.hpp>
#include <platform/ui/ScrollModel.hpp>

#include <QPointer>
#include <QTimer>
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
    ~ScrubberStripView() override;

    [[nodiscard]] platform::ui::ScrollModel& scrollModel() { return model_; }
    [[nodiscard]] const platform::ui::ScrollModel& scrollModel() const { return model_; }
    [[nodiscard]] platform::reactive::Observable<platform::ui::ScrollEvent> events() const
    {
        return events_.asObservable();
    }
    // Touched by the mouse or moved by the wheel just now.
    [[nodiscard]] bool isTracking() const { return model_.isTracking() || isWheelScrolling_; }
    [[nodiscard]] bool isDecelerating() const { return model_.isDecelerating(); }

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

    platform::ui::ScrollModel model_;
    platform::ui::PanGestureRecognizer pan_;
    platform::reactive::PublishSubject<platform::ui::ScrollEvent> events_;
    platform::reactive::Disposable modelEvents_;
    QTimer wheelEnd_;
    bool isWheelScrolling_ = false;
    int cellCount_ = 0;
    std::vector<QPointer<ProjectScrubberCollectionViewCell>> cells_;
};

} // namespace project_view
