#pragma once

#include <QWidget>

namespace platform::testing {

// The child widget drawn over its siblings (the last in stacking order), or null; windows are not children here.
inline QWidget* topmostChild(QWidget& parent)
{
    QWidget* top = nullptr;
    for (QObject* child : parent.children()) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && !widget->isWindow()) {
            top = widget;
        }
    }
    return top;
}

} // namespace platform::testing
