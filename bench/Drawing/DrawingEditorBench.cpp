// The drawing editor at 1280 x 720 over a 50-shape frame: one pointer move of a 500-point stroke from the event to
// the repainted canvas, beside painting that stroke so far into an image of the canvas's size; and one playback
// tick beside drawing that frame's renderer alone on the same GPU view.
#include <Drawing/DrawingEditorLayout.hpp>
#include <Drawing/DrawingStoreData.hpp>
#include <Drawing/DrawingViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <Worker/DrawingRenderingBuffers.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/MainQueue.hpp>

#include <platform/reactive/Scheduler.hpp>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

constexpr int strokePoints = 500;
const QSize canvasSize(1280, 720);

model::Shape blob(int index)
{
    const double cx = -560 + 110.0 * (index % 10);
    const double cy = -260 + 110.0 * (index / 10);
    model::Path path;
    path.isClosed = true;
    for (int i = 0; i < 16; ++i) {
        const double angle = 2 * M_PI * i / 16;
        const double radius = 40 + 8 * std::sin(3 * angle + index);
        path.nodes.push_back({ { static_cast<float>(cx + radius * std::cos(angle)),
                                   static_cast<float>(cy + radius * std::sin(angle)) },
            {}, {} });
    }
    model::Shape shape;
    shape.paths = { path };
    shape.color = model::Color::solid(QColor::fromHsv((index * 37) % 360, 200, 220));
    return shape;
}

model::Drawing fiftyShapes()
{
    std::vector<model::DrawingElementWrapper> elements;
    for (int i = 0; i < 50; ++i) {
        elements.emplace_back(blob(i));
    }
    return model::Drawing(QUuid::createUuid(), QRectF(-620, -320, 1240, 640), std::move(elements), 1);
}

// The frame's geometry as the store would serve it.
class FrameGeometry final : public worker::StoredDrawingSource {
public:
    explicit FrameGeometry(const model::Drawing& drawing)
        : data_(drawing::makeDrawingStoreData(drawing, nullptr).second)
    {
    }
    core_data_model::DrawingRenderingData drawingRenderingData(const model::PersistentStoreId&) override
    {
        return data_;
    }
    std::int32_t drawingVersion(const model::PersistentStoreId&) override { return 1; }

private:
    core_data_model::DrawingRenderingData data_;
};

class ManualDisplayLink final : public metal_globals::DisplayLink {
public:
    explicit ManualDisplayLink(ManualDisplayLink** live)
        : live_(live)
    {
        *live_ = this;
    }
    ~ManualDisplayLink() override
    {
        if (*live_ == this) {
            *live_ = nullptr;
        }
    }
    void setCallback(Callback callback) override { callback_ = std::move(callback); }
    void setPreferredFramesPerSecond(int) override { }
    void setPaused(bool paused) override { paused_ = paused; }
    bool isPaused() const override { return paused_; }
    void invalidate() override { paused_ = true; }
    double targetTimestamp() const override { return 0; }
    void tick() const
    {
        if (!paused_ && callback_) {
            callback_(*this);
        }
    }

private:
    ManualDisplayLink** live_;
    Callback callback_;
    bool paused_ = true;
};

model::DrawingSequenceDocument documentOf(std::vector<model::Drawing> drawings)
{
    model::DrawingSequence sequence(QUuid::createUuid(), std::move(drawings), 12, std::nullopt, {});
    return model::DrawingSequenceDocument(std::move(sequence), 6, 20, model::Color::solid(Qt::blue), 0, 0, 0, 0, 0, 0,
        std::nullopt, std::nullopt, false, false, 0, 0, 0, std::nullopt, std::nullopt, model::DrawingToolType::brush,
        std::nullopt, std::nullopt, std::nullopt, QPointF(), 1);
}

// An editor on screen whose canvas is 1280 x 720; writes to the store never fall due.
struct Editor {
    explicit Editor(const model::DrawingSequenceDocument& document)
        : controller(drawing::DrawingViewController::make(
            document, app_settings::AppSettings::shared(), true, nullptr, false, false, clock))
    {
        QWidget* view = controller->view();
        const int chrome = controller->upperBarHeight() + controller->lowerBarHeight() + drawing::drawingTimelineHeight;
        view->resize(canvasSize.width(), canvasSize.height() + chrome);
        view->show();
        (void)QTest::qWaitForWindowExposed(view);
        QApplication::processEvents();
    }

    platform::reactive::VirtualTimeScheduler clock;
    std::shared_ptr<drawing::DrawingViewController> controller;
};

QPointF strokePoint(int i) { return { 40 + 2.4 * i, 360 + 200 * std::sin(i * 0.05) }; }

void send(QWidget& view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void BM_EditorStrokeMoveToRepaintedCanvas(benchmark::State& state)
{
    Editor editor(documentOf({ fiftyShapes() }));
    auto& canvas = *editor.controller->canvasViewController();
    QWidget& overlay = *canvas.overlayView();
    if (overlay.size() != canvasSize) {
        state.SkipWithError("the canvas is not 1280 x 720");
        return;
    }
    // The canvas's widgets painted into a frame of their size: a window repaint would wait for the screen.
    QImage frame(canvasSize, QImage::Format_ARGB32_Premultiplied);
    int i = strokePoints;
    for (auto _ : state) {
        if (i == strokePoints) {
            state.PauseTiming();
            send(overlay, QEvent::MouseButtonRelease, strokePoint(i - 1), Qt::NoButton);
            send(overlay, QEvent::MouseButtonPress, strokePoint(0) - QPointF(20, 0), Qt::LeftButton);
            i = 0;
            state.ResumeTiming();
        }
        send(overlay, QEvent::MouseMove, strokePoint(i++), Qt::LeftButton);
        canvas.view()->render(&frame);
    }
    send(overlay, QEvent::MouseButtonRelease, strokePoint(i - 1), Qt::NoButton);
}

void BM_PaintingThatStrokeIntoACanvasSizedImage(benchmark::State& state)
{
    QImage image(canvasSize, QImage::Format_ARGB32_Premultiplied);
    QPainterPath path(strokePoint(0) - QPointF(20, 0));
    int i = 0;
    for (auto _ : state) {
        if (i == strokePoints) {
            path = QPainterPath(strokePoint(0) - QPointF(20, 0));
            i = 0;
        }
        path.lineTo(strokePoint(i++));
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::blue, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
}

// A one-frame sequence, so that every tick draws the same frame the renderer-alone case draws.
struct Playing {
    Playing()
        : frame(fiftyShapes())
        , geometry(std::make_shared<FrameGeometry>(frame))
    {
        worker::installStoredSources(worker::StoredSources { nullptr, nullptr, nullptr, geometry, nullptr });
        editor = std::make_unique<Editor>(documentOf({ frame }));
        canvas = editor->controller->canvasViewController().get();
        canvas->setDisplayLinkFactory([this] { return std::make_unique<ManualDisplayLink>(&link); });
        for (const auto& [id, loadable] : *editor->controller->drawingLoadableMap()) {
            loadable->loadSync();
        }
        canvas->togglePlayback();
        platform::async::MainQueue::runUntil([this] { return link != nullptr; }, std::chrono::seconds(30));
    }
    ~Playing() { worker::installStoredSources({}); }

    model::Drawing frame;
    std::shared_ptr<FrameGeometry> geometry;
    std::unique_ptr<Editor> editor;
    drawing::CanvasViewController* canvas = nullptr;
    ManualDisplayLink* link = nullptr;
};

// Until the GPU has finished the frame.
void finishFrame(const metal_globals::RenderableMTKView& view)
{
    platform::async::MainQueue::runUntil(
        [&view] { return view.pendingRendererCount() == 0; }, std::chrono::seconds(30));
}

void BM_PlaybackTick(benchmark::State& state)
{
    Playing playing;
    if (!playing.link) {
        state.SkipWithError("playback did not start");
        return;
    }
    for (auto _ : state) {
        playing.link->tick();
        finishFrame(*playing.canvas->metalView());
    }
}

void BM_DrawingTheFramesRendererAlone(benchmark::State& state)
{
    Playing playing;
    auto* view = playing.canvas->metalView();
    const auto loadable = playing.editor->controller->drawingLoadableMap()->begin()->second;
    for (auto _ : state) {
        view->renderer = worker::makeDrawingRenderer(loadable, playing.canvas->canvasToViewToRendererTransform(), 1.0F);
        view->draw();
        finishFrame(*view);
    }
}

} // namespace

BENCHMARK(BM_EditorStrokeMoveToRepaintedCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintingThatStrokeIntoACanvasSizedImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaybackTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawingTheFramesRendererAlone)->Unit(benchmark::kMicrosecond);
