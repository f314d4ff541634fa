#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

namespace composer_view {

// Hands each event sent to a view to a function, which takes the event by answering true. The view keeps the
// watcher as its child, so it ends with the view.
class EventWatcher final : public QObject {
public:
    EventWatcher(QWidget* view, std::function<bool(QEvent&)> handler)
        : QObject(view)
        , handler_(std::move(handler))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return handler_(*event) || QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QEvent&)> handler_;
};

} // namespace composer_view
