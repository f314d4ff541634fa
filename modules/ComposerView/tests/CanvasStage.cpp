#include "CanvasStage.hpp"

#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <Worker/ImageElementWorker.hpp>

#include <platform/async/MainQueue.hpp>

#include <QTest>
#include <QVBoxLayout>

namespace composer_view_test {

platform::async::Promise<QImage> SolidImages::loadImage(const model::ImageElement& element)
{
    QImage image(
        static_cast<int>(element.bounds.width()), static_cast<int>(element.bounds.height()), QImage::Format_ARGB32);
    image.fill(colour_);
    return platform::async::Promise<QImage>::resolved(image);
}

model::ComposedElement colouredLayer(QColor colour, QPointF location, std::int64_t layerIndex)
{
    static metal_globals::ImageCacheManager emptyCache(std::nullopt, metal_globals::MetalGlobals::shared().device());
    const model::ImageElement element(QUuid::createUuid(), QRectF(-100, -50, 200, 100));
    auto worker = worker::ImageElementWorker::create(
        QUuid::createUuid(), element, worker::WorkerServices { &emptyCache, std::make_shared<SolidImages>(colour) });
    bool loaded = false;
    worker->load(false).then([&](const model::LoadResult& result) { loaded = result.didLoad; });
    platform::async::MainQueue::runUntil([&] { return loaded; }, std::chrono::seconds(20));
    return model::ComposedElement(1, std::nullopt, std::nullopt, element, QUuid::createUuid(), false, layerIndex,
        nullptr, nullptr, motion({ { 0, location }, { 600, location } }), 0, std::nullopt, 0, worker);
}

CanvasStage::CanvasStage(model::CompositionDocument document, bool advanced, bool checkerboard, QSize size,
    std::function<void(const model::CompositionDocument&)> save)
{
    window.resize(size);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    canvas = std::make_shared<composer_view::CanvasViewController>(checkerboard);
    layout->addWidget(canvas->view());
    window.show();
    exposed = QTest::qWaitForWindowExposed(&window, 20000);

    manager = composer_view::ComposerCanvasViewManager::create(
        canvas.get(), advanced, nullptr, advanced ? advancedCanvas : plainCanvas);
    manager->mediaTime = [this] { return clock; };
    std::vector<composer_view_model::ComposerViewModel::ActionStream> streams = manager->stateObservables();
    streams.push_back(actions.asObservable());
    viewModel = makeViewModel(document, streams, std::move(save));
    viewModel->stateObservable()
        .subscribe([this](const composer_view_model::ComposerState& state) { published.push_back(state); })
        .disposed(bag);
    manager->setViewModel(viewModel);
    lockManager = composer_view::ProjectLockManager::create(viewModel, canvas.get());
    manager->projectLockManager = lockManager;
    manager->sizingView = canvas->view();
    manager->observeSizingView();
    manager->setEnabled(true);
    send({ [](const composer_view_model::ComposerState& state) {
        return std::optional(composer_view_model::ComposerState {
            state.document, composer_view_model::ComposerStateMutation::editorReady, {}, {} });
    } });
    platform::async::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(50));
}

CanvasStage::~CanvasStage()
{
    if (manager && canvas) {
        manager->setEnabled(false);
    }
}

bool CanvasStage::waitFor(const std::function<bool(const composer_view_model::ComposerState&)>& condition)
{
    return platform::async::MainQueue::runUntil(
        [&] { return condition(viewModel->state()); }, std::chrono::seconds(20));
}

QImage CanvasStage::grab()
{
    platform::async::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(50));
    // The overlay is painted into the GPU view's frames, which the grab reads.
    return window.grab().toImage();
}

} // namespace composer_view_test
