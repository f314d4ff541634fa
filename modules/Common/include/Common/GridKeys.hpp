#pragma once

#include <QKeyEvent>

#include <functional>

namespace common {

// What a grid of items does for the keys it answers.
struct GridKeyActions {
    std::function<void(int step)> moveCurrentItem;
    int itemsPerRow = 1;
    int currentItem = -1;
    const std::function<void(int index)>& select;
    const std::function<void()>& close;
};

// Escape and Alt+Left close, the arrows walk the items (up and down by a row), Return picks the current one.
// False for every other key, which the grid hands on.
inline bool handleGridKey(const QKeyEvent& event, const GridKeyActions& actions)
{
    const auto close = [&actions] {
        if (actions.close) {
            actions.close();
        }
    };
    switch (event.key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Left:
        if (event.modifiers().testFlag(Qt::AltModifier)) {
            close();
        } else {
            actions.moveCurrentItem(-1);
        }
        return true;
    case Qt::Key_Right:
        actions.moveCurrentItem(1);
        return true;
    case Qt::Key_Up:
        actions.moveCurrentItem(-actions.itemsPerRow);
        return true;
    case Qt::Key_Down:
        actions.moveCurrentItem(actions.itemsPerRow);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (actions.currentItem >= 0 && actions.select) {
            actions.select(actions.currentItem);
        }
        return true;
    default:
        return false;
    }
}

} // namespace common
