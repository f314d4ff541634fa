#include "FocusTrail.hpp"

#include <QApplication>
#include <QWidget>

namespace platform::ui {

namespace {

// Enough to step back over the few controls a click and its action pass the keyboard through.
constexpr std::size_t remembered = 8;

} // namespace

FocusTrail::FocusTrail(QWidget& host)
    : QObject(&host)
    , host_(host)
{
    connect(qApp, &QApplication::focusChanged, this, &FocusTrail::focusChanged);
}

FocusTrail* FocusTrail::of(const QWidget& host)
{
    return host.findChild<FocusTrail*>(QString(), Qt::FindDirectChildrenOnly);
}

QWidget* FocusTrail::lastHolderOutside(const QWidget* excluded) const
{
    for (const auto& holder : holders_) {
        if (!holder.isNull()
            && (excluded == nullptr || (holder.data() != excluded && !excluded->isAncestorOf(holder.data())))) {
            return holder.data();
        }
    }
    return nullptr;
}

void FocusTrail::focusChanged(QWidget*, QWidget* now)
{
    // The host may move into another window after it was made: its window is asked each time.
    if (now == nullptr || now->window() != host_.window()) {
        return;
    }
    holders_.emplace_front(now);
    if (holders_.size() > remembered) {
        holders_.pop_back();
    }
}

} // namespace platform::ui
