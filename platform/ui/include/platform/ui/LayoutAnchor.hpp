#pragma once

#include <QPointer>
#include <QWidget>

namespace platform::ui {

// A horizontal position given by a view's edge or centre, read in another view's coordinates whenever the
// layout is computed, so that it follows the view when that moves.
struct XAxisAnchor {
    enum class Edge { left, centerX, right };
    QPointer<const QWidget> view;
    Edge edge = Edge::centerX;

    // Nothing to follow when the view is gone.
    bool isValid() const { return !view.isNull(); }
    int resolve(const QWidget& in) const
    {
        const QRect frame(view->mapTo(in.window(), QPoint(0, 0)), view->size());
        const QPoint origin = in.mapTo(in.window(), QPoint(0, 0));
        const int x = edge == Edge::left ? frame.left()
            : edge == Edge::right        ? frame.right() + 1
                                         : frame.left() + frame.width() / 2;
        return x - origin.x();
    }
};

// A vertical position given by a view's edge or centre (see XAxisAnchor).
struct YAxisAnchor {
    enum class Edge { top, centerY, bottom };
    QPointer<const QWidget> view;
    Edge edge = Edge::bottom;

    bool isValid() const { return !view.isNull(); }
    int resolve(const QWidget& in) const
    {
        const QRect frame(view->mapTo(in.window(), QPoint(0, 0)), view->size());
        const QPoint origin = in.mapTo(in.window(), QPoint(0, 0));
        const int y = edge == Edge::top ? frame.top()
            : edge == Edge::bottom      ? frame.bottom() + 1
                                        : frame.top() + frame.height() / 2;
        return y - origin.y();
    }
};

} // namespace platform::ui
