#pragma once

#include <platform/testing/WindowActivation.hpp>

#include "DocumentFixtures.hpp"

#include <Drawing/DocumentEditing.hpp>
#include <Drawing/DrawingToolPropertiesViewController.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/Animation.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace drawing_test {

inline void typeKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    platform::testing::keyClickActive(window, key, modifiers);
}

// A store over a document fed by one panel's streams and set on it, with the actions it published.
struct PanelStore {
    PanelStore(drawing::DrawingToolPropertiesViewController& panel, const model::DrawingSequenceDocument& document)
        : store(drawing::makeDrawingStore(document, panel.stateObservables(), drawing::makeDrawingUndoStack()))
    {
        panel.setStore(store);
        states = store->stateObservable().subscribe(
            [this](const drawing::DrawingState& state) { actions.push_back(state.action); });
    }

    model::DrawingSequenceDocument document() const { return store->model().document; }

    std::shared_ptr<drawing::DrawingStore> store;
    platform::reactive::Disposable states;
    std::vector<drawing::DrawingAction> actions;
};

// A 600 × 400 screen with a tool bar along its bottom and a button on it, over which panels are shown, and a
// store fed by one panel's reducers.
class PanelHost {
public:
    explicit PanelHost(QSize size = QSize(600, 400))
        : parent(std::make_shared<platform::ui::ViewController>())
    {
        QWidget* view = parent->view();
        view->resize(size);
        toolbar = new QWidget(view);
        toolbar->setGeometry(0, size.height() - 44, size.width(), 44);
        button = new QWidget(toolbar);
        button->setGeometry(size.width() / 2 - 22, 0, 44, 44);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view, 20000));
    }

    // A store over the document fed by the panel's streams, set on the panel.
    std::shared_ptr<drawing::DrawingStore> storeFor(
        drawing::DrawingToolPropertiesViewController& panel, const model::DrawingSequenceDocument& document)
    {
        std::shared_ptr<drawing::DrawingStore> store
            = drawing::makeDrawingStore(document, panel.stateObservables(), drawing::makeDrawingUndoStack());
        panel.setStore(store);
        states = store->stateObservable().subscribe(
            [this](const drawing::DrawingState& state) { actions.push_back(state.action); });
        return store;
    }

    void show(drawing::DrawingToolPropertiesViewController& panel)
    {
        panel.show(*parent, toolbar, platform::ui::XAxisAnchor { button },
            platform::ui::YAxisAnchor { toolbar, platform::ui::YAxisAnchor::Edge::top });
        clock.runUntilIdle();
    }

    bool settle(const platform::async::Promise<void>& promise)
    {
        bool done = false;
        promise.then([&] { done = true; });
        return platform::async::MainQueue::runUntil(
            [&] {
                clock.advance(std::chrono::milliseconds(16));
                return done;
            },
            std::chrono::seconds(20));
    }

    platform::ui::ManualAnimationClock clock;
    std::shared_ptr<platform::ui::ViewController> parent;
    QWidget* toolbar = nullptr;
    QWidget* button = nullptr;
    platform::reactive::Disposable states;
    std::vector<drawing::DrawingAction> actions;
};

} // namespace drawing_test
