#pragma once

#include <ComposerTools/ComposedElementTool.hpp>
#include <ComposerTools/GlobalRendererObj.hpp>

#include <MetalGlobals/MetalRenderer.hpp>
#include <Model/RenderContext.hpp>
#include <Model/Seekable.hpp>
#include <Model/Worker.hpp>

#include <platform/async/Promise.hpp>

#include <QPainter>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace composer_tools_test {

// A layer's worker that draws something and notes each render; its seeks wait until released.
class RecordingWorker final : public model::Worker, public model::Seekable {
public:
    QUuid id() const override { return id_; }
    std::vector<QUuid> loadableIds() const override { return {}; }
    void composedLoadables(
        const std::optional<QUuid>&, std::vector<model::ComposedLoadable>&, double, double) const override
    {
    }
    void addLoadables(double, model::LoadableMap&) const override { }
    std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext& context) override
    {
        renders.push_back(context);
        return std::make_shared<metal_globals::MetalRenderer>([](platform::gpu::RenderCommandEncoder&) { });
    }
    void seek(double tick, double) override { seeks.push_back(tick); }
    platform::async::Promise<void> seekAsync(double tick, double) override
    {
        seeks.push_back(tick);
        return platform::async::Promise<void>([this](auto resolve, auto) { pendingSeeks.push_back(resolve); });
    }
    void finishSeeks()
    {
        auto pending = std::move(pendingSeeks);
        for (auto& resolve : pending) {
            resolve();
        }
    }

    std::vector<model::RenderContext> renders;
    std::vector<double> seeks;
    std::vector<std::function<void()>> pendingSeeks;

private:
    QUuid id_ = QUuid::createUuid();
};

// Notes what the canvas asks of the renderer of the whole project.
class FakeGlobalRenderer final : public composer_tools::GlobalRendererObj {
public:
    void attach(const model::ComposedElement& composedElement, metal_globals::RenderableMTKView* view) override
    {
        calls.push_back("attach");
        attachedLayer = composedElement.id;
        attachedView = view;
    }
    void render(std::int64_t tick) override
    {
        calls.push_back("render " + std::to_string(tick));
    }
    void detach() override { calls.push_back("detach"); }

    std::vector<std::string> calls;
    QUuid attachedLayer;
    metal_globals::RenderableMTKView* attachedView = nullptr;
};

// Counts the overlay's drawing passes.
class CountingDrawingDelegate final : public composer_tools::ViewDrawingDelegate {
public:
    void draw(QWidget& view, QPainter& context, const composer_tools::ViewToImageTransformProvider& provider) override
    {
        ++draws;
        // A frame around the layer's image, as a tool would draw its handles.
        const QTransform imageToView = provider.viewToTransformedImageTransform().inverted();
        context.setPen(QPen(Qt::yellow, 2));
        context.drawPolygon(imageToView.map(QPolygonF(QRectF(0, 0, 1, 1))));
        (void)view;
    }
    int draws = 0;
};

} // namespace composer_tools_test
