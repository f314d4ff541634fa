#include <ComposerView/CanvasViewController.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>

#include <ComposerView/ComposerCanvasViewManager.hpp>
#include <ComposerView/ComposerTransformTool.hpp>
#include <ComposerView/ProjectLockManager.hpp>

#include <ComposerViewModel/ComposerViewModel.hpp>
#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <Model/ImageElement.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModelNode.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/ImageElementWorker.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Promise.hpp>

#include <UntilAppQuits.hpp>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

#include <ctime>

namespace {

using namespace composer_view;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;

// A picture with a green band to key out.
class BandedImages final : public worker::StoredImageSource {
public:
    explicit BandedImages(QColor colour)
        : colour_(colour)
    {
    }
    platform::async::Promise<QImage> loadImage(const model::ImageElement& element) override
    {
        QImage image(
            static_cast<int>(element.bounds.width()), static_cast<int>(element.bounds.height()), QImage::Format_ARGB32);
        image.fill(colour_);
        for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                image.setPixelColor(x, y, QColor(0, 255, 0));
            }
        }
        return platform::async::Promise<QImage>::resolved(image);
    }

private:
    QColor colour_;
};

model::ComposedElement keyedLayer(QColor colour, QPointF location, std::int64_t row)
{
    static metal_globals::ImageCacheManager cache(std::nullopt, metal_globals::MetalGlobals::shared().device());
    const model::ImageElement element(QUuid::createUuid(), QRectF(-640, -360, 1280, 720));
    auto worker = worker::ImageElementWorker::create(
        QUuid::createUuid(), element, worker::WorkerServices { &cache, std::make_shared<BandedImages>(colour) });
    bool loaded = false;
    worker->load(false).then([&](const model::LoadResult& result) { loaded = result.didLoad; });
    platform::async::MainQueue::runUntil([&] { return loaded; }, std::chrono::seconds(30));
    const auto node = [&](std::int64_t tick) {
        return rendering_model::SegmentedRenderingModelNode::make(tick, location, 0, QPointF(1, 1), 1);
    };
    auto motion = std::make_shared<rendering_model::SegmentedRenderingModel>(
        QPointF(), false, std::vector<rendering_model::SegmentedNodePointer> { node(0), node(600) });
    return model::ComposedElement(1, common::ChromaFilter(true, QColor(0, 255, 0), 0.3F, 0.1F), std::nullopt, element,
        QUuid::createUuid(), false, row, nullptr, nullptr, motion, 0, std::nullopt, 0, worker);
}

// The editor canvas at 1280 x 720 over four keyed layers, the top one selected, wired as the editor wires it.
struct Editor {
    Editor()
    {
        window.resize(1280, 720);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        canvas = std::make_shared<CanvasViewController>(false);
        layout->addWidget(canvas->view());
        window.show();
        (void)QTest::qWaitForWindowExposed(&window, 20000);
        std::vector<model::ComposedElement> layers;
        const QColor colours[] = { Qt::red, Qt::blue, Qt::yellow, Qt::magenta };
        for (int i = 0; i < 4; ++i) {
            layers.push_back(keyedLayer(colours[i], QPointF(40.0 * i - 60, 20.0 * i - 30), i));
        }
        model::CompositionDocument document(
            model::Composition(QRectF(-640, -360, 1280, 720), layers, QUuid::createUuid()), std::nullopt,
            model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video, std::nullopt,
            model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 4, model::Orientation::landscape,
            model::OutputResolution::highest, 0, layers.back(), 3, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, QPointF(), 1);
        manager = ComposerCanvasViewManager::create(canvas.get(), true, nullptr,
            TransformToolSettings { model::ComposerCapability::pathing, model::PathingPermission::all });
        std::vector<composer_view_model::ComposerViewModel::ActionStream> streams = manager->stateObservables();
        streams.push_back(actions.asObservable());
        viewModel = composer_view_model::ComposerViewModel::create(composer_view_model::mainViewModelLabel,
            ComposerState {
                document, ComposerStateMutation::stateInitialized, composer_view_model::scratchMarker(), {} },
            streams,
            composer_view_model::ViewModelEnvironment {
                composer_view_model::mainQueueClock(), [](const model::CompositionDocument&) {} });
        manager->setViewModel(viewModel);
        manager->projectLockManager = ProjectLockManager::create(viewModel, canvas.get());
        manager->setEnabled(true);
        viewModel->undoSubject().onNext(composer_view_model::UndoOperation::pulse);
        finishFrame();
    }

    void finishFrame() const
    {
        platform::async::MainQueue::runUntil(
            [this] { return canvas->metalView()->pendingRendererCount() == 0; }, std::chrono::seconds(30));
    }

    void touch(std::vector<QPointF> locations, bool changed, double at)
    {
        actions.onNext(ComposerTransformTool::transformToolAction(
            CanvasTouch { std::move(locations), at, changed, std::nullopt, {}, manager },
            TransformToolSettings { model::ComposerCapability::pathing, model::PathingPermission::all }));
    }

    QWidget window;
    std::shared_ptr<CanvasViewController> canvas;
    std::shared_ptr<ComposerCanvasViewManager> manager;
    std::shared_ptr<composer_view_model::ComposerViewModel> viewModel;
    platform::reactive::PublishSubject<composer_view_model::ComposerStateAction> actions;
};

double threadCpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The GUI thread's share of the process's CPU time, per iteration: the rest is the software GPU's threads.
class GuiThreadCpu {
public:
    explicit GuiThreadCpu(benchmark::State& state)
        : state_(state)
        , start_(threadCpuMilliseconds())
    {
    }
    ~GuiThreadCpu()
    {
        state_.counters["gui_thread_ms"]
            = benchmark::Counter(threadCpuMilliseconds() - start_, benchmark::Counter::kAvgIterations);
    }
    GuiThreadCpu(const GuiThreadCpu&) = delete;
    GuiThreadCpu& operator=(const GuiThreadCpu&) = delete;

private:
    benchmark::State& state_;
    double start_;
};

// One moved event of a drag of the top layer: the tool's edit, the new state through the view model, the canvas
// frame built and drawn, finished on the GPU.
void BM_DragEventEndToEnd(benchmark::State& state)
{
    Editor& e = sharedUntilAppQuits<Editor>();
    const QPointF start = e.manager->canvasToViewTransform().map(QPointF(100, 80));
    double t = 1;
    e.touch({ start }, true, t);
    int step = 0;
    const GuiThreadCpu cpu(state);
    for (auto _ : state) {
        t += 0.016;
        ++step;
        e.touch({ start + QPointF(10 + step % 40, 8 + step % 20) }, false, t);
        e.finishFrame();
    }
    e.touch({}, true, t + 0.016);
    e.finishFrame();
}
BENCHMARK(BM_DragEventEndToEnd)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();

// The same frame rendered and drawn alone: the composition's renderer installed on the canvas and drawn, with
// nothing painted over it (the overlay hidden).
void BM_RenderFrameAlone(benchmark::State& state)
{
    Editor& e = sharedUntilAppQuits<Editor>();
    const model::CompositionDocument document = e.viewModel->document();
    worker::FrameRequest request;
    request.parentTransform = e.manager->canvasToViewToRendererTransform();
    e.canvas->overlayView()->hide();
    {
        const GuiThreadCpu cpu(state);
        for (auto _ : state) {
            e.canvas->metalView()->renderer = worker::makeCompositionRenderer(document.composition, request, 0);
            e.canvas->metalView()->draw();
            e.finishFrame();
        }
    }
    e.canvas->overlayView()->show();
}
BENCHMARK(BM_RenderFrameAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
