#pragma once

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/PanGestureRecognizer.hpp>
#include <platform/ui/ScrollModel.hpp>

#include <QTimer>
#include <QWidget>

namespace composer_tools {

// A horizontally scrolling view: a content widget moved by a scroll model that a finger (or the mouse) drags and
// flings. The wheel scrolls too; a pause of the wheel counts as the end of a drag without deceleration.
class StripScrollView : public QWidget {
public:
    explicit StripScrollView(QWidget* parent = nullptr);
    ~StripScrollView() override;

    [[nodiscard]] QWidget* contentView() const { return content_; }
    [[nodiscard]] platform::ui::ScrollModel& scrollModel() { return model_; }
    [[nodiscard]] platform::ui::PanGestureRecognizer& panGestureRecognizer() { return pan_; }
    // Scroll events, with the wheel's steps reported as a drag's.
    [[nodiscard]] platform::reactive::Observable<platform::ui::ScrollEvent> events() const
    {
        return events_.asObservable();
    }
    // Dragged by a finger or moved by the wheel, or coasting after a fling.
    [[nodiscard]] bool isScrollingByUser() const
    {
        return model_.isDragging() || model_.isDecelerating() || isWheelScrolling_;
    }

    void setContentSize(const QSizeF& size);
    void setContentOffset(const QPointF& offset) { model_.setContentOffset(offset, false); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void placeContent();

    platform::ui::ScrollModel model_;
    QWidget* content_;
    platform::ui::PanGestureRecognizer pan_;
    platform::reactive::PublishSubject<platform::ui::ScrollEvent> events_;
    platform::reactive::Disposable modelEvents_;
    QTimer wheelEnd_;
    bool isWheelScrolling_ = false;
};

} // namespace composer_tools
