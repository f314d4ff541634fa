#include "CoveredScreens.hpp"

#include "Presenter.hpp"

#include <platform/ui/ViewController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <algorithm>

namespace platform::ui {

std::vector<QWidget*> coveredViews(const PresentationRecord& record)
{
    std::vector<QWidget*> views;
    if (record.host.isNull()) {
        return views;
    }
    ViewController* screen = record.host->rootViewController();
    while (screen != nullptr && screen != record.presented.get()) {
        if (screen->isViewLoaded()) {
            views.push_back(screen->view());
        }
        screen = screen->presentedViewController();
    }
    return views;
}

bool isCovered(const PresentationRecord& record, const QWidget& widget)
{
    const auto views = coveredViews(record);
    return std::any_of(views.begin(), views.end(),
        [&widget](const QWidget* view) { return view == &widget || view->isAncestorOf(&widget); });
}

} // namespace platform::ui
