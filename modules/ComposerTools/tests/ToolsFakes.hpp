#pragma once

#include <ComposerTools/ComposedElementTool.hpp>
#include <ComposerTools/GlobalRendererObj.hpp>

#include <MetalGlobals/MetalRenderer.hpp>
#include <Model/RenderContext.hpp>
#include <Model/Seekable.hpp>
#include <Model/Worker.hpp>

#include <platform/async/Promise.hpp>

#include <QPainter>

#include <Model/ThumbnailProvider.hpp>
#include <platform/reactive/Observable.hpp>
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

#include <ComposerTools/CanvasViewController.hpp>
#include <ComposerTools/ComposerToolsViewController.hpp>

#include <platform/ui/TapGestureRecognizer.hpp>
#include <platform/ui/ViewController.hpp>

#include <QIcon>
#include <QLabel>
#include <QPixmap>

namespace composer_tools_test {

// A tool as the host sees it: it edits the layer's audio level, undoes on request, and notes how it is driven.
class FakeTool final : public composer_tools::ComposedElementTool {
public:
    FakeTool(composer_tools::ComposedElementToolType type, metal_globals::RendererOptions options, bool drawsOverlay)
        : type_(type)
        , options_(options)
        , drawsOverlay_(drawsOverlay)
        , panel_(std::make_shared<platform::ui::ViewController>())
    {
        auto* label = new QLabel(QStringLiteral("panel %1").arg(composer_tools::rawValue(type)), panel_->view());
        label->setObjectName(QStringLiteral("panelLabel"));
        undo_.asObservable()
            .subscribe([this](composer_tools::ComposedElementToolUndoOperation operation) {
                operations.push_back(operation);
            })
            .disposed(bag_);
    }

    QIcon buttonImage() const override
    {
        QPixmap pixmap(28, 28);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRect(4, 4, 20, 20).adjusted(composer_tools::rawValue(type_) * 3, 0, 0, 0));
        return QIcon(pixmap);
    }
    const platform::reactive::BehaviorRelay<bool>& canRedoRelay() const override { return canRedo; }
    const platform::reactive::BehaviorRelay<bool>& canUndoRelay() const override { return canUndo; }
    std::vector<platform::ui::GestureRecognizer*> gestureRecognizers() const override
    {
        return { const_cast<platform::ui::TapGestureRecognizer*>(&tap) };
    }
    platform::reactive::Observable<composer_tools::ComposedElementToolEdit> observable() const override
    {
        return edits.asObservable();
    }
    metal_globals::RendererOptions rendererOptions() const override { return options_; }
    composer_tools::ComposedElementToolType toolType() const override { return type_; }
    std::shared_ptr<platform::ui::ViewController> toolViewController() const override { return panel_; }
    platform::reactive::PublishSubject<composer_tools::ComposedElementToolUndoOperation> undoSubject() const override
    {
        return undo_;
    }
    bool drawsOverlay() const override { return drawsOverlay_; }
    void didDeactivate() override { calls.push_back("didDeactivate"); }
    void willActivate() override { calls.push_back("willActivate"); }
    std::pair<model::ComposedElement, bool> update(const model::ComposedElement& composedElement) override
    {
        calls.push_back("update");
        if (!level) {
            return { composedElement, false };
        }
        model::ComposedElement next = composedElement;
        // Each tool adds its own mark, so the order of the fold shows.
        next.audioLevel = next.audioLevel * 10 + *level;
        return { next, true };
    }
    void draw(QWidget&, QPainter& context, const composer_tools::ViewToImageTransformProvider& provider) override
    {
        ++overlayDraws;
        context.setPen(QPen(QColor(255, 204, 0), 3));
        context.drawPolygon(provider.viewToTransformedImageTransform().inverted().map(QPolygonF(QRectF(0, 0, 1, 1))));
    }

    platform::reactive::PublishSubject<composer_tools::ComposedElementToolEdit> edits;
    platform::reactive::BehaviorRelay<bool> canUndo { false };
    platform::reactive::BehaviorRelay<bool> canRedo { false };
    platform::ui::TapGestureRecognizer tap;
    std::vector<composer_tools::ComposedElementToolUndoOperation> operations;
    std::vector<std::string> calls;
    // The result update writes; none: the tool changed nothing.
    std::optional<float> level;
    int overlayDraws = 0;

private:
    composer_tools::ComposedElementToolType type_;
    metal_globals::RendererOptions options_;
    bool drawsOverlay_;
    std::shared_ptr<platform::ui::ViewController> panel_;
    platform::reactive::PublishSubject<composer_tools::ComposedElementToolUndoOperation> undo_;
    platform::reactive::DisposeBag bag_;
};

// The three tools with the answers the real ones give: options 12, 14 and 6; overlays for crop and mask.
struct FakeTools {
    std::shared_ptr<FakeTool> chroma = std::make_shared<FakeTool>(
        composer_tools::ComposedElementToolType::chroma, metal_globals::RendererOptions(12), false);
    std::shared_ptr<FakeTool> crop = std::make_shared<FakeTool>(
        composer_tools::ComposedElementToolType::crop, metal_globals::RendererOptions(14), true);
    std::shared_ptr<FakeTool> mask = std::make_shared<FakeTool>(
        composer_tools::ComposedElementToolType::mask, metal_globals::RendererOptions(6), true);

    std::vector<std::shared_ptr<FakeTool>> all() const { return { chroma, crop, mask }; }

    composer_tools::ComposedElementToolFactory factory() const
    {
        return [tools = all()](const model::ComposedElement&, composer_tools::CanvasViewController&, const QSizeF&) {
            return std::vector<std::shared_ptr<composer_tools::ComposedElementTool>>(tools.begin(), tools.end());
        };
    }
};

// One thumbnail, made on request, for one element.
class OneThumbnail final : public model::ThumbnailProvider {
public:
    explicit OneThumbnail(QUuid id)
        : id_(id)
    {
    }
    QUuid id() const override { return id_; }
    std::int64_t thumbnailCount() const override { return 1; }
    platform::async::Promise<std::map<std::int64_t, QImage>> thumbnails(
        const std::vector<std::int64_t>&, const QSizeF&) const override
    {
        return platform::async::Promise<std::map<std::int64_t, QImage>>::resolved({});
    }
    platform::reactive::Observable<model::IndexedThumbnail> thumbnails(const QSizeF&) const override
    {
        QImage image(144, 90, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(40, 160, 90));
        QPainter painter(&image);
        painter.fillRect(QRect(20, 20, 60, 50), QColor(230, 120, 40));
        return platform::reactive::Observable<model::IndexedThumbnail>::just({ 0, image });
    }
    platform::reactive::Observable<std::pair<QImage, std::int64_t>> thumbnailImages(const QSizeF&) const override
    {
        return platform::reactive::Observable<std::pair<QImage, std::int64_t>>::empty();
    }

private:
    QUuid id_;
};

} // namespace composer_tools_test
