#pragma once

#include <QMargins>
#include <QRect>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace common {

// The cells of a grid that makes cells only for the items on screen, by item index. A cell whose item leaves
// the screen is hidden and kept to show another item later. The grid's viewport owns every cell.
template <typename Cell> class VisibleGridCells {
public:
    [[nodiscard]] Cell* cellForItem(int index) const
    {
        const auto found = visible_.find(index);
        return found == visible_.end() ? nullptr : found->second;
    }

    // Ascending.
    [[nodiscard]] std::vector<int> items() const
    {
        std::vector<int> indexes;
        indexes.reserve(visible_.size());
        for (const auto& entry : visible_) {
            indexes.push_back(entry.first);
        }
        return indexes;
    }

    // Shows exactly the items of `shown` (ascending): the cells of the other items are kept for reuse, a cell
    // already showing its item goes to `keep(cell, index)`, an item without one gets the cell of `make(index)`.
    template <typename Keep, typename Make> void show(const std::vector<int>& shown, Keep&& keep, Make&& make)
    {
        recycleIf([&shown](int index) { return !std::binary_search(shown.begin(), shown.end(), index); });
        for (const int index : shown) {
            const auto found = visible_.find(index);
            if (found == visible_.end()) {
                visible_[index] = make(index);
            } else {
                keep(*found->second, index);
            }
        }
    }

    template <typename Predicate> void recycleIf(Predicate&& isGone)
    {
        for (auto entry = visible_.begin(); entry != visible_.end();) {
            if (isGone(entry->first)) {
                recycle(entry->second);
                entry = visible_.erase(entry);
            } else {
                ++entry;
            }
        }
    }

    void recycleAll()
    {
        recycleIf([](int) { return true; });
    }

    // After the items moved: every cell goes to its item's new index, given to `moved(cell, newIndex)`; the
    // cells of items that are gone are kept for reuse.
    template <typename Moved>
    void reindex(const std::function<std::optional<int>(int oldIndex)>& newIndexOf, Moved&& moved)
    {
        std::map<int, Cell*> kept;
        for (const auto& entry : visible_) {
            const std::optional<int> newIndex = newIndexOf(entry.first);
            if (!newIndex) {
                recycle(entry.second);
                continue;
            }
            kept[*newIndex] = entry.second;
            moved(*entry.second, *newIndex);
        }
        visible_ = std::move(kept);
    }

    // A hidden cell to show another item; none when every cell is on screen.
    [[nodiscard]] Cell* takeReusable()
    {
        if (reusable_.empty()) {
            return nullptr;
        }
        Cell* cell = reusable_.back();
        reusable_.pop_back();
        return cell;
    }

private:
    void recycle(Cell* cell)
    {
        cell->hide();
        reusable_.push_back(cell);
    }

    std::map<int, Cell*> visible_;
    std::vector<Cell*> reusable_;
};

// Scrolls just far enough that an item's frame (in content coordinates) is on screen, with the section's insets
// when it had to scroll.
inline void scrollToShowItem(QScrollBar& bar, const QRect& frame, const QMargins& insets, int viewportHeight)
{
    if (frame.top() < bar.value()) {
        bar.setValue(frame.top() - insets.top());
    } else if (frame.bottom() > bar.value() + viewportHeight) {
        bar.setValue(frame.bottom() + insets.bottom() - viewportHeight);
    }
}

} // namespace common
