#pragma once

#include <ComposerView/TimelineScrollView.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/PanGestureRecognizer.hpp>
#include <platform/ui/ScrollModel.hpp>

#include <QTimer>
#include <QWidget>

namespace composer_view {

// The timeline's scrolling strip: a content widget moved by a scroll model. A finger (or the mouse) drags it
// once the recognizers in front of its pan have failed; the wheel scrolls time, Shift+wheel the rows. A burst of
// wheel steps is one scroll, as a finger's drag is: it ends when the wheel rests a moment, or before any other
// press of a key, button or touch reaches the application.
class TimelineStripView final : public QWidget, public TimelineScrollView {
    Q_OBJECT

public:
    explicit TimelineStripView(QWidget* parent = nullptr);
    ~TimelineStripView() override;

    [[nodiscard]] QWidget* contentView() const { return content_; }
    [[nodiscard]] platform::ui::ScrollModel& scrollModel() { return model_; }
    [[nodiscard]] platform::ui::PanGestureRecognizer& panGestureRecognizer() { return pan_; }

    [[nodiscard]] QSizeF boundsSize() const override { return QSizeF(size()); }
    [[nodiscard]] QPointF contentOffset() const override { return model_.contentOffset(); }
    void setContentOffset(const QPointF& offset) override { model_.setContentOffset(offset, false); }
    void setScrollEnabled(bool enabled) override;
    [[nodiscard]] bool isScrollEnabled() const { return isScrollEnabled_; }
    [[nodiscard]] QPointF convertToSuperview(const QPointF& contentPoint) const override
    {
        return contentPoint - model_.contentOffset() + QPointF(pos());
    }

    void setContentSize(const QSizeF& size);
    // Shifts the drawn content sideways without scrolling (the hold at a detent).
    void setContentShift(double shift);
    [[nodiscard]] double contentShift() const { return contentShift_; }
    // True while a wheel or trackpad event moves the offset.
    [[nodiscard]] bool isWheelScrolling() const { return isWheelScrolling_; }
    // True from a wheel step until its scroll has ended.
    [[nodiscard]] bool isInWheelScroll() const { return isInWheelScroll_; }
    // Ends the wheel's scroll now, when one is going on.
    void endWheelScroll();

signals:
    // The wheel's scroll has ended.
    void wheelScrollEnded();
    void escapePressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeContent();

    platform::ui::ScrollModel model_;
    QWidget* content_;
    platform::ui::PanGestureRecognizer pan_;
    platform::reactive::Disposable events_;
    bool isScrollEnabled_ = true;
    bool isWheelScrolling_ = false;
    bool isInWheelScroll_ = false;
    QTimer wheelEnd_;
    double contentShift_ = 0;
};

} // namespace composer_view
