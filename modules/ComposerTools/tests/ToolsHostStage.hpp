#pragma once

#include "ToolsFakes.hpp"
#include "ToolsPresentation.hpp"
#include "ToolsFixtures.hpp"

#include <ComposerTools/ComposerToolsViewController.hpp>

#include <ThumbnailCache/ThumbnailCache.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/reactive/Disposable.hpp>
#include <platform/ui/WindowHost.hpp>

#include <SettleEvents.hpp>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace composer_tools_test {

using namespace composer_tools;

// The screen in a window of the given size, presented, over a picture layer 10 s long at tick 30.
struct HostStage {
    FakeTools tools;
    std::shared_ptr<RecordingWorker> worker = std::make_shared<RecordingWorker>();
    std::shared_ptr<FakeGlobalRenderer> global = std::make_shared<FakeGlobalRenderer>();
    std::shared_ptr<thumbnail_cache::ThumbnailCache> cache
        = thumbnail_cache::ThumbnailCache::make(std::nullopt, QSizeF(144, 90));
    model::ComposedElement layer = imageLayer(600);
    std::shared_ptr<ComposerToolsViewController> host;
    platform::ui::WindowHost window;
    std::vector<std::optional<model::ComposedElement>> results;
    bool completed = false;
    platform::reactive::DisposeBag bag;

    explicit HostStage(std::optional<ComposedElementToolType> first = ComposedElementToolType::chroma,
        QSize size = QSize(1024, 768))
    {
        layer.worker = worker;
        TimelineThumbnailSource source;
        source.cache = cache.get();
        const QUuid elementId = layer.element.id();
        source.provider = [elementId](const model::ComposableElementWrapper&) {
            return std::make_shared<composer_tools_test::OneThumbnail>(elementId);
        };
        host = std::make_shared<ComposerToolsViewController>(
            first, layer, 30, global, QSizeF(1280, 720), tools.factory(), source);
        host->observable()
            .subscribe([this](const std::optional<model::ComposedElement>& result) { results.push_back(result); },
                {}, [this] { completed = true; })
            .disposed(bag);
        presentInWindow(window, host, size);
    }

    void settle() { platform::async::testing::settleEvents(); }

    bool waitFor(const std::function<bool()>& condition)
    {
        return platform::async::MainQueue::runUntil([&] {
            QApplication::processEvents();
            return condition();
        }, std::chrono::milliseconds(10000));
    }

    void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = host->canvasViewController()->overlayView();
        target->setFocus();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        settle();
    }

    bool panelShown(const FakeTool& tool) const { return tool.toolViewController()->view()->isVisible(); }
};

} // namespace composer_tools_test
