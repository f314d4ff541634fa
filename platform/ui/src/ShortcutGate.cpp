#include "ShortcutGate.hpp"

#include "CoveredScreens.hpp"
#include "Presenter.hpp"

#include <QApplication>
#include <QShortcut>
#include <QWidget>

#include <utility>

namespace platform::ui {

ShortcutGate::ShortcutGate(std::weak_ptr<PresentationRecord> record)
    : record_(std::move(record))
{
    silenceCovered();
    qApp->installEventFilter(this);
}

ShortcutGate::~ShortcutGate()
{
    for (const auto& shortcut : silenced_) {
        if (!shortcut.isNull()) {
            shortcut->setEnabled(true);
        }
    }
}

bool ShortcutGate::eventFilter(QObject*, QEvent* event)
{
    // A key's shortcut override comes before its shortcuts are matched.
    if (event->type() == QEvent::ShortcutOverride) {
        silenceCovered();
    }
    return false;
}

void ShortcutGate::silenceCovered()
{
    const auto record = record_.lock();
    if (!record) {
        return;
    }
    for (QWidget* view : coveredViews(*record)) {
        for (QShortcut* shortcut : view->findChildren<QShortcut*>()) {
            if (shortcut->isEnabled()) {
                shortcut->setEnabled(false);
                silenced_.emplace_back(shortcut);
            }
        }
    }
}

} // namespace platform::ui
