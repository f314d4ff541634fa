#pragma once

#include "PanelHost.hpp"

#include <Drawing/UpperToolViewController.hpp>

#include <platform/ui/WindowHost.hpp>

#include <memory>
#include <vector>

namespace drawing_test {

inline platform::ui::TraitCollection traitsOf(QSize window)
{
    return platform::ui::traitsForWindowSize(window, platform::ui::Appearance::light);
}

// The upper tool bar in a window of the given size, over a store of an empty document, with the actions it sent.
struct UpperBarFixture {
    explicit UpperBarFixture(QSize window = QSize(1024, 768))
        : bar(std::make_shared<drawing::UpperToolViewController>())
        , host(std::make_shared<platform::ui::ViewController>())
    {
        store = drawing::makeDrawingStore(documentWith({}), bar->stateObservables(), drawing::makeDrawingUndoStack());
        store->stateObservable()
            .subscribe([this](const drawing::DrawingState& state) { actions.push_back(state.action); })
            .disposed(bag);
        windowHost.resize(window);
        windowHost.setRootViewController(host);
        host->applyTraitCollection(traitsOf(window));
        host->embedChild(bar, host->view());
        windowHost.show();
        bar->view()->setGeometry(0, 0, window.width(), 44);
    }

    std::shared_ptr<drawing::UpperToolViewController> bar;
    std::shared_ptr<platform::ui::ViewController> host;
    platform::ui::WindowHost windowHost;
    std::shared_ptr<drawing::DrawingStore> store;
    platform::reactive::DisposeBag bag;
    std::vector<drawing::DrawingAction> actions;
};

} // namespace drawing_test
