#include <GalleryView/GalleryCollectionViewController.hpp>

#include "ProjectValues.hpp"
#include "Sandbox.hpp"

#include <Common/NotificationCenter.hpp>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// A store holding `count` projects, each with a 460 x 140 picture; made once per count.
corvale_test::Sandbox& storeWith(int count)
{
    static std::map<int, std::unique_ptr<corvale_test::Sandbox>> sandboxes;
    auto& sandbox = sandboxes[count];
    if (!sandbox) {
        sandbox = std::make_unique<corvale_test::Sandbox>();
        for (int index = 0; index < count; ++index) {
            QImage picture(460, 140, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv((index * 37) % 360, 120, 220));
            model::CompositionDocument document
                = persistent_store_test::documentOf(persistent_store_test::compositionOf({}));
            document.title = QStringLiteral("Project %1").arg(index);
            document.tags = QStringLiteral("beach summer");
            sandbox->storeProject(document, {}, {}, corvale_test::pngBytes(picture));
        }
    }
    return *sandbox;
}

std::shared_ptr<gallery_view::ButtonAction> idleAction()
{
    return std::make_shared<gallery_view::ButtonAction>(
        [](const QUuid&, QPushButton*, gallery_view::ButtonAction::Finished finished) { finished(); });
}

std::shared_ptr<gallery_view::GalleryCollectionViewController> shownGrid(
    corvale_test::Sandbox& sandbox, common::NotificationCenter& center)
{
    auto grid = std::make_shared<gallery_view::GalleryCollectionViewController>(sandbox.store(), center);
    grid->deleteAction = idleAction();
    grid->duplicateAction = idleAction();
    grid->exportAction = idleAction();
    grid->viewAction = idleAction();
    grid->view()->resize(1024, 768);
    grid->view()->show();
    return grid;
}

// From loading the projects to the first picture of the window.
void firstPaint(benchmark::State& state)
{
    corvale_test::Sandbox& sandbox = storeWith(static_cast<int>(state.range(0)));
    common::NotificationCenter center;
    for (auto _ : state) {
        const auto grid = shownGrid(sandbox, center);
        benchmark::DoNotOptimize(grid->view()->grab());
        state.PauseTiming();
        grid->view()->hide();
        state.ResumeTiming();
    }
}

// One row scrolled and drawn.
void scrollFrame(benchmark::State& state)
{
    corvale_test::Sandbox& sandbox = storeWith(static_cast<int>(state.range(0)));
    common::NotificationCenter center;
    const auto grid = shownGrid(sandbox, center);
    QScrollBar* bar = grid->scrollArea()->verticalScrollBar();
    const int row = grid->layout().itemSize.height() + gallery_view::GridLayout::lineSpacing;
    int step = row;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0) {
            step = -step;
        }
        bar->setValue(bar->value() + step);
        benchmark::DoNotOptimize(grid->view()->grab());
    }
}

BENCHMARK(firstPaint)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollFrame)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
