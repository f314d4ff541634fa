#pragma once

#include <platform/ui/StripScroller.hpp>

#include <QWidget>

namespace composer_tools {

// A horizontally scrolling view: a content widget moved by a scroll model that a finger (or the mouse) drags and
// flings. The wheel scrolls too; a pause of the wheel counts as the end of a drag without deceleration.
class StripScrollView : public QWidget {
public:
    explicit StripScrollView(QWidget* parent = nullptr);

    [[nodiscard]] QWidget* contentView() const { return content_; }
    [[nodiscard]] platform::ui::ScrollModel& scrollModel() { return scroller_.model(); }
    [[nodiscard]] platform::ui::PanGestureRecognizer& panGestureRecognizer() { return scroller_.panGestureRecognizer(); }
    // Scroll events, with the wheel's steps reported as a drag's.
    [[nodiscard]] platform::reactive::Observable<platform::ui::ScrollEvent> events() const
    {
        return scroller_.events();
    }
    // Dragged by a finger or moved by the wheel, or coasting after a fling.
    [[nodiscard]] bool isScrollingByUser() const
    {
        return scroller_.model().isDragging() || scroller_.model().isDecelerating() || scroller_.isWheelScrolling();
    }

    void setContentSize(const QSizeF& size);
    void setContentOffset(const QPointF& offset) { scroller_.model().setContentOffset(offset, false); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void placeContent();

    QWidget* content_;
    platform::ui::StripScroller scroller_;
};

} // namespace composer_tools
