#pragma once

#include <QObject>
#include <QPointer>

#include <deque>

class QWidget;

namespace platform::ui {

// Remembers, for the window a host widget is in, the widgets that last held the keyboard: a click on a button that
// opens a popover takes the keyboard from the text being edited a moment before the popover asks where it was.
class FocusTrail final : public QObject {
    Q_OBJECT

public:
    explicit FocusTrail(QWidget& host);

    // The widget that held the keyboard last, outside `excluded` (when given), if it still exists.
    QWidget* lastHolderOutside(const QWidget* excluded) const;

    // The trail made for the host, if any.
    static FocusTrail* of(const QWidget& host);

private:
    void focusChanged(QWidget* old, QWidget* now);

    QWidget& host_;
    // The most recent first.
    std::deque<QPointer<QWidget>> holders_;
};

} // namespace platform::ui
