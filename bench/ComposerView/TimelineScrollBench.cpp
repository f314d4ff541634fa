// One scroll step of the editor timeline: the scroll action, the view model's new state and the timeline's
// refresh for it, on a 100-layer composition two hours long beside a one-layer one. Only the tiles of the visible
// window are laid out, so the long composition should cost about as much per step.
#include <ComposerView/ComposerTimelineViewManager.hpp>
#include <ComposerView/TimelineViewController.hpp>

#include <ComposerViewModel/ComposerViewModel.hpp>
#include <Model/ImageElement.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <ThumbnailCache/ThumbnailCache.hpp>

#include <platform/reactive/Subjects.hpp>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>

namespace {

using namespace composer_view;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;
using composer_view_model::ComposerViewModel;

constexpr std::int64_t ticksPerSecond = 60;

model::ComposedElement layer(std::int64_t row, std::int64_t startTick, std::int64_t ticks)
{
    std::vector<rendering_model::SegmentedNodePointer> nodes {
        rendering_model::SegmentedRenderingModelNode::make(0, {}, 0, { 1, 1 }, 1),
        rendering_model::SegmentedRenderingModelNode::make(ticks, {}, 0, { 1, 1 }, 1),
    };
    return model::ComposedElement(1, std::nullopt, std::nullopt, model::ImageElement(QUuid::createUuid(), {}),
        QUuid::createUuid(), false, row, nullptr, nullptr,
        std::make_shared<const rendering_model::SegmentedRenderingModel>(QPointF(), false, std::move(nodes)),
        startTick, std::nullopt, 0, nullptr);
}

model::CompositionDocument document(std::vector<model::ComposedElement> layers)
{
    std::optional<model::ComposedElement> selected = layers.front();
    return model::CompositionDocument(
        model::Composition(QRectF(-640, -360, 1280, 720), std::move(layers), QUuid::createUuid()), std::nullopt,
        model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video, std::nullopt,
        model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 5, model::Orientation::landscape,
        model::OutputResolution::highest, 0, std::move(selected), 0, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, QPointF(), 1);
}

// 100 layers of 72 s one after another over five rows: two hours.
model::CompositionDocument longComposition()
{
    std::vector<model::ComposedElement> layers;
    for (std::int64_t i = 0; i < 100; ++i) {
        layers.push_back(layer(i % 5, i * 72 * ticksPerSecond, 72 * ticksPerSecond));
    }
    return document(std::move(layers));
}

model::CompositionDocument shortComposition()
{
    return document({ layer(0, 0, 72 * ticksPerSecond) });
}

void scrollStep(benchmark::State& state, const model::CompositionDocument& project, std::int64_t fromTick)
{
    const auto cache = thumbnail_cache::ThumbnailCache::make(std::nullopt, QSizeF(72, 45));
    auto source = std::make_shared<TimelineThumbnailSource>();
    source->cache = cache.get();
    source->provider = [](const model::ComposableElementWrapper&) { return nullptr; };
    auto controller = std::make_shared<TimelineViewController>(false, source);
    controller->view()->resize(800, 229);
    controller->view()->show();
    ComposerTimelineViewManager manager(controller,
        TimelineHeight { [] { return 229.0; }, [](double) { }, [] { return 1000.0; } }, false);
    platform::reactive::PublishSubject<ComposerStateAction> actions;
    const auto viewModel = ComposerViewModel::create(composer_view_model::mainViewModelLabel,
        ComposerState { project, ComposerStateMutation::stateInitialized, {}, {} }, { actions.asObservable() },
        composer_view_model::ViewModelEnvironment {
            composer_view_model::mainQueueClock(), [](const model::CompositionDocument&) {} });
    viewModel->isAutosaveDisabled = true;
    manager.setViewModel(viewModel);
    manager.handleState({ viewModel->document(), ComposerStateMutation::editorReady, {}, {} });

    // Back and forth over 20 seconds, a little under a tile per step.
    double x = 1.2 * static_cast<double>(fromTick);
    double step = 50;
    const double low = x;
    const double high = x + 1.2 * 20 * ticksPerSecond;
    for (auto _ : state) {
        x += step;
        if (x > high || x < low) {
            step = -step;
            x += 2 * step;
        }
        actions.onNext(ComposerStateAction { [&manager, x](const ComposerState& current) {
            return manager.applyScroll(current, x);
        } });
        benchmark::DoNotOptimize(viewModel->undoManager().state().document.playheadTick);
        // The application's event loop runs between two scroll events.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["tiles"] = static_cast<double>(controller->layerTiles().size());
}

void BM_TimelineScrollStep_1Layer(benchmark::State& state)
{
    scrollStep(state, shortComposition(), 10 * ticksPerSecond);
}

void BM_TimelineScrollStep_100Layers2Hours(benchmark::State& state)
{
    scrollStep(state, longComposition(), 3600 * ticksPerSecond);
}

} // namespace

BENCHMARK(BM_TimelineScrollStep_1Layer)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_TimelineScrollStep_100Layers2Hours)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
