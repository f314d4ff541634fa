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
    corvale_test::Sandbox& sandbox, common::NotificationCenter& center, QSize size)
{
    auto grid = std::make_shared<gallery_view::GalleryCollectionViewController>(sandbox.store(), center);
    grid->deleteAction = idleAction();
    grid->duplicateAction = idleAction();
    grid->exportAction = idleAction();
    grid->viewAction = idleAction();
    grid->view()->resize(size);
    grid->view()->show();
    return grid;
}

// From loading the projects to the first picture of a window that five projects fill (two rows of three), so that
// both counts show about as many cards and what remains is the cost of the other projects.
void firstPaint(benchmark::State& state)
{
    corvale_test::Sandbox& sandbox = storeWith(static_cast<int>(state.range(0)));
    common::NotificationCenter center;
    for (auto _ : state) {
        const auto grid = shownGrid(sandbox, center, QSize(1024, 340));
        benchmark::DoNotOptimize(grid->view()->grab());
        state.PauseTiming();
        grid->view()->hide();
        state.ResumeTiming();
    }
}

// Scrolled by 16 points, a wheel step's frame, back and forth in a window low enough for five projects to
// scroll, and drawn.
void scrollFrame(benchmark::State& state)
{
    corvale_test::Sandbox& sandbox = storeWith(static_cast<int>(state.range(0)));
    common::NotificationCenter center;
    const auto grid = shownGrid(sandbox, center, QSize(1024, 300));
    QScrollBar* bar = grid->scrollArea()->verticalScrollBar();
    const int step = 16;
    bool down = true;
    for (auto _ : state) {
        bar->setValue(down ? bar->value() + step : bar->value() - step);
        down = !down;
        benchmark::DoNotOptimize(grid->view()->grab());
    }
}

// Reading the projects from the store alone: the part of the first paint that grows with their number.
void loadProjects(benchmark::State& state)
{
    corvale_test::Sandbox& sandbox = storeWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sandbox.store().galleryDocuments(sandbox.store().mainStoreIdentifier()));
    }
}

BENCHMARK(loadProjects)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(firstPaint)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollFrame)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
