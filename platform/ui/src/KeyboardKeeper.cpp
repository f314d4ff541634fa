#include "KeyboardKeeper.hpp"

#include "CoveredScreens.hpp"
#include "Presenter.hpp"

#include <platform/ui/ViewController.hpp>

#include <QApplication>
#include <QWidget>

#include <utility>

namespace platform::ui {

namespace {

bool isInside(QWidget& view, const QWidget& widget)
{
    return &view == &widget || view.isAncestorOf(&widget);
}

} // namespace

KeyboardKeeper::KeyboardKeeper(std::weak_ptr<PresentationRecord> record)
    : record_(std::move(record))
{
    connect(qApp, &QApplication::focusChanged, this, &KeyboardKeeper::focusChanged);
}

void KeyboardKeeper::focusChanged(QWidget* old, QWidget* now)
{
    const auto record = record_.lock();
    if (old == nullptr || now == nullptr || !record || record->finishing || record->host.isNull()
        || !record->presented->isViewLoaded()) {
        return;
    }
    QWidget* screen = record->presented->view();
    if (!screen->isVisible() || !isInside(*screen, *old) || !isCovered(*record, *now)) {
        return;
    }
    keyViewOf(*record->presented)->setFocus(Qt::OtherFocusReason);
}

} // namespace platform::ui
