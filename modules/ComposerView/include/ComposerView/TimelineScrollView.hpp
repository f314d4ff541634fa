#pragma once

#include <QPointF>
#include <QSizeF>

namespace composer_view {

// The timeline's scrolling strip as a drag sees it: its visible size, its content offset, whether the finger
// scrolls it, and where a content point lies in the view that holds the strip.
class TimelineScrollView {
public:
    virtual ~TimelineScrollView() = default;

    [[nodiscard]] virtual QSizeF boundsSize() const = 0;
    [[nodiscard]] virtual QPointF contentOffset() const = 0;
    virtual void setContentOffset(const QPointF& offset) = 0;
    virtual void setScrollEnabled(bool enabled) = 0;
    [[nodiscard]] virtual QPointF convertToSuperview(const QPointF& contentPoint) const = 0;
};

} // namespace composer_view
