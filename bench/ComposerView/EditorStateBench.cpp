// The editor on a project of 50 keyed picture layers, one per row: one step of a layer dragged along the timeline,
// its composedElementMoved state through every subscription of the screen (canvas, timeline, toolbars, panels, the
// memory manager) until its frame is finished on the GPU, beside building and drawing that frame alone.
#include <AppFeature/ApplicationEnvironment.hpp>
#include <ComposerView/CanvasViewController.hpp>
#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <ComposerView/TimelineState.hpp>
#include <ComposerView/TimelineStripView.hpp>
#include <ComposerView/TimelineThumbnailView.hpp>
#include <ComposerView/TimelineViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <Model/ImageElement.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModelNode.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Promise.hpp>
#include <platform/ui/WindowHost.hpp>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTest>

namespace {

using namespace std::chrono_literals;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using platform::async::MainQueue;

constexpr int layerCount = 50;

// Pictures of one colour each with a green band to key out.
class BandedPictures final : public worker::StoredImageSource {
public:
    platform::async::Promise<QImage> loadImage(const model::ImageElement& element) override
    {
        QImage image(element.bounds.size().toSize(), QImage::Format_ARGB32);
        image.fill(QColor::fromHsv(static_cast<int>(qHash(element.id()) % 360), 200, 230));
        for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y) {
            std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), image.width(), qRgb(0, 255, 0));
        }
        return platform::async::Promise<QImage>::resolved(image);
    }
};

model::CompositionDocument fiftyLayers()
{
    static const worker::WorkerDispatch dispatch;
    std::vector<model::ComposedElement> layers;
    for (int index = 0; index < layerCount; ++index) {
        const model::ImageElement element(QUuid::createUuid(), QRectF(-160, -90, 320, 180));
        const QPointF location(-800 + 160.0 * (index % 10), -400 + 200.0 * (index / 10));
        const auto node = [&](std::int64_t tick) {
            return rendering_model::SegmentedRenderingModelNode::make(tick, location, 0, QPointF(1, 1), 1);
        };
        auto motion = std::make_shared<rendering_model::SegmentedRenderingModel>(
            QPointF(), false, std::vector<rendering_model::SegmentedNodePointer> { node(0), node(600) });
        layers.emplace_back(1, common::ChromaFilter(true, QColor(0, 255, 0), 0.3F, 0.1F), std::nullopt, element,
            QUuid::createUuid(), false, index, nullptr, nullptr, motion, 0, std::nullopt, 0,
            dispatch.makeWorker(element));
    }
    return model::CompositionDocument(model::Composition(QRectF(-960, -540, 1920, 1080), layers, QUuid::createUuid()),
        std::nullopt, model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video,
        std::nullopt, model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, layerCount,
        model::Orientation::landscape, model::OutputResolution::highest, 0, std::nullopt, 0, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, QPointF(), 1);
}

// The editor shown in a window, ready, with its top layer selected.
struct Editor {
    explicit Editor(model::ComposerUIStyle style)
    {
        worker::installStoredSources({ .images = std::make_shared<BandedPictures>() });
        app_settings::AppSettings::shared().setComposerUIStyle(style);
        editor = std::make_shared<composer_view::ComposerViewController>(fiftyLayers(),
            persistent_store::PersistentStore::shared().mainStoreIdentifier(),
            app_feature::standardRecordingServices());
        editor->viewModel()->stateObservable()
            .subscribe([this](const ComposerState& state) {
                ready = ready || state.lastMutation == ComposerStateMutation::editorReady;
                moved += state.lastMutation == ComposerStateMutation::composedElementMoved ? 1 : 0;
                dragging = std::any_cast<composer_view::TimelineState>(&state.scratchState) != nullptr;
            })
            .disposed(bag);
        window.resize(1280, 800);
        window.setRootViewController(editor);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window, 20000);
        MainQueue::runUntil([this] { return ready; }, 120s);
        // The pulses that follow the first load.
        MainQueue::runUntil([] { return false; }, 500ms);
        finishFrame();
    }

    ~Editor() { worker::installStoredSources({}); }

    [[nodiscard]] metal_globals::RenderableMTKView& canvas() const
    {
        return *editor->canvasViewController().metalView();
    }

    void finishFrame() const
    {
        MainQueue::runUntil([this] { return canvas().pendingRendererCount() == 0; }, 30s);
    }

    [[nodiscard]] QWidget& strip() const { return editor->timelineViewController().scrollView(); }

    // The middle of a layer's tile that the timeline shows, in the strip.
    [[nodiscard]] QPoint visibleTile() const
    {
        for (const auto& layer : editor->timelineViewController().layerTiles()) {
            for (const auto* tile : layer.tiles) {
                const QPoint middle = tile->mapTo(&strip(), tile->rect().center());
                if (tile->isVisible() && strip().rect().adjusted(40, 4, -40, -4).contains(middle)) {
                    return middle;
                }
            }
        }
        return {};
    }

    platform::ui::WindowHost window;
    std::shared_ptr<composer_view::ComposerViewController> editor;
    platform::reactive::DisposeBag bag;
    bool ready = false;
    bool dragging = false;
    int moved = 0;
};

std::unique_ptr<Editor>& sharedEditor()
{
    static std::unique_ptr<Editor> shared;
    return shared;
}

// One editor per style, made on first use and let go while the application object still exists.
Editor& editor(model::ComposerUIStyle style)
{
    static model::ComposerUIStyle current = model::ComposerUIStyle::simple;
    if (!sharedEditor() || current != style) {
        sharedEditor().reset();
        current = style;
        sharedEditor() = std::make_unique<Editor>(style);
        qAddPostRoutine([] { sharedEditor().reset(); });
    }
    return *sharedEditor();
}

model::ComposerUIStyle styleOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? model::ComposerUIStyle::simple : model::ComposerUIStyle::advanced;
}

// One pointer move of a layer held and dragged along the timeline: its state through the screen's subscriptions,
// the frame drawn and finished on the GPU.
void BM_MovedStateThroughTheEditor(benchmark::State& state)
{
    Editor& e = editor(styleOf(state));
    QWidget& strip = e.strip();
    const QPoint from = e.visibleTile();
    // A click selects the layer, a hold picks it up.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, from);
    MainQueue::runUntil([] { return false; }, 500ms);
    QTest::mousePress(&strip, Qt::LeftButton, {}, from);
    MainQueue::runUntil([&e] { return e.dragging; }, 30s);
    e.finishFrame();
    int step = 0;
    const int movedBefore = e.moved;
    const std::uint64_t drawnBefore = e.canvas().rendererId();
    for (auto _ : state) {
        ++step;
        const std::uint64_t drawn = e.canvas().rendererId();
        // Back and forth by a few ticks, in the layer's own row.
        QTest::mouseMove(&strip, from + QPoint(step % 20 < 10 ? step % 10 * 3 : (10 - step % 10) * 3, 0));
        MainQueue::runUntil([&] { return e.canvas().rendererId() != drawn; }, 30s);
        e.finishFrame();
    }
    state.counters["moved_states_per_step"] = static_cast<double>(e.moved - movedBefore) / std::max(step, 1);
    state.counters["frames_per_step"]
        = static_cast<double>(e.canvas().rendererId() - drawnBefore) / std::max(step, 1);
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, from);
    MainQueue::runUntil([] { return false; }, 500ms);
    e.finishFrame();
}
BENCHMARK(BM_MovedStateThroughTheEditor)->Arg(0)->Arg(1)->ArgName("advanced")->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)->UseRealTime();

// The same frame built and drawn alone.
void BM_MovedFrameAlone(benchmark::State& state)
{
    Editor& e = editor(styleOf(state));
    worker::FrameRequest request;
    request.parentTransform = e.editor->canvasToViewToRendererTransform();
    const model::CompositionDocument document = e.editor->viewModel()->document();
    const auto tick = static_cast<double>(document.playheadTick);
    for (auto _ : state) {
        e.canvas().renderer = worker::makeCompositionRenderer(document.composition, request, tick);
        e.canvas().draw();
        e.finishFrame();
    }
}
BENCHMARK(BM_MovedFrameAlone)->Arg(0)->Arg(1)->ArgName("advanced")->Unit(benchmark::kMillisecond)->MinTime(2.0)
    ->UseRealTime();

} // namespace
