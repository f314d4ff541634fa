#include <platform/ui/Focus.hpp>

#include <QWidget>

namespace platform::ui {

bool holdsFocus(const QWidget& view)
{
    // The window's focus, also while another application is in front.
    const QWidget* focused = view.window()->focusWidget();
    return focused != nullptr && (focused == &view || view.isAncestorOf(focused));
}

void focusInto(QWidget& view)
{
    if (holdsFocus(view) || !view.isVisible()) {
        return;
    }
    for (QWidget* next = view.nextInFocusChain(); next != nullptr && next != &view; next = next->nextInFocusChain()) {
        if (view.isAncestorOf(next) && next->isVisible() && next->isEnabled()
            && (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    view.setFocus(Qt::OtherFocusReason);
}

} // namespace platform::ui
