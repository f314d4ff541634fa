#pragma once

#include "ToolsFakes.hpp"
#include "ToolsPresentation.hpp"

#include <ComposerTools/ComposedElementTools.hpp>
#include <ComposerTools/ComposerToolsViewController.hpp>
#include <ComposerTools/OverlayView.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/WindowHost.hpp>

#include <SettleEvents.hpp>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace composer_tools_test {

using namespace composer_tools;

// The element tools screen with its real tools over a loaded picture layer, in a window.
struct ToolsStage {
    model::ComposedElement layer;
    std::shared_ptr<composer_tools_test::FakeGlobalRenderer> global
        = std::make_shared<composer_tools_test::FakeGlobalRenderer>();
    std::shared_ptr<ComposerToolsViewController> host;
    platform::ui::WindowHost window;
    std::vector<std::optional<model::ComposedElement>> results;
    platform::reactive::DisposeBag bag;
    std::vector<std::shared_ptr<ComposedElementTool>> tools;

    explicit ToolsStage(model::ComposedElement composedElement, QSize size = QSize(1024, 768),
        ComposedElementToolType first = ComposedElementToolType::chroma,
        ComposedElementToolFactory makeTools = makeComposedElementTools)
        : layer(std::move(composedElement))
    {
        host = std::make_shared<ComposerToolsViewController>(first, layer, 0, global, QSizeF(1280, 720),
            [this, makeTools](
                const model::ComposedElement& edited, CanvasViewController& canvas, const QSizeF& canvasSize) {
                tools = makeTools(edited, canvas, canvasSize);
                return tools;
            });
        host->observable()
            .subscribe([this](const std::optional<model::ComposedElement>& result) { results.push_back(result); })
            .disposed(bag);
        presentInWindow(window, host, size);
    }

    void settle() { platform::async::testing::settleEvents(); }

    template <class Tool> Tool& tool() const
    {
        return dynamic_cast<Tool&>(*tools.at(static_cast<std::size_t>(rawValue(Tool::type))));
    }
    QWidget* overlay() const { return host->canvasViewController()->overlayView(); }
    // A point of the layer's picture (normalised) in the overlay.
    QPoint overlayPoint(QPointF imagePoint) const
    {
        return host->canvasViewController()->viewToUntransformedImageTransform().inverted().map(imagePoint).toPoint();
    }
    void click(QWidget* widget, QPoint at)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        settle();
    }
    void click(QWidget* widget) { click(widget, widget->rect().center()); }
    // A mouse drag over the overlay in eight moves.
    void drag(QPoint from, QPoint to)
    {
        QWindow* handle = window.windowHandle();
        const auto inWindow = [this](QPoint point) { return overlay()->mapTo(overlay()->window(), point); };
        QTest::mousePress(handle, Qt::LeftButton, {}, inWindow(from));
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(handle, inWindow(from + (to - from) * step / 8));
            settle();
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, inWindow(to));
        settle();
    }
    void undo(Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        overlay()->setFocus();
        QTest::keyClick(overlay(), Qt::Key_Z, modifiers);
        settle();
    }
    std::optional<common::ChromaFilter> storedFilter() const
    {
        return host->store()->model().document.composedElement.chromaFilter;
    }
};

} // namespace composer_tools_test
