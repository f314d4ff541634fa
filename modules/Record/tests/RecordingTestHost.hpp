#pragma once

#include <Record/PreviewViewController.hpp>
#include <Record/RecordAndCaptureClient.hpp>

#include <Model/CompositionDocument.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QMessageBox>
#include <QVBoxLayout>

#include <ComposedElementTestSupport.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace record::testing {

// A document of the given layers on a canvas of `canvasSize` centred on the origin, its playhead at `playheadTick`.
inline model::CompositionDocument documentOf(std::vector<model::ComposedElement> layers, std::int64_t playheadTick = 0,
    model::CaptureType captureType = model::CaptureType::video, QSizeF canvasSize = { 64, 48 })
{
    return model::CompositionDocument(
        model::Composition(QRectF(QPointF(-canvasSize.width() / 2, -canvasSize.height() / 2), canvasSize),
            std::move(layers), QUuid::createUuid()),
        std::nullopt, model::CameraDevice::wideAngleCamera, model::CameraPosition::back, captureType, std::nullopt,
        model::GifFrameRate::cs10, std::nullopt, std::nullopt, false, false, 3, model::Orientation::landscape,
        model::OutputResolution::low, playheadTick, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, QPointF(), 1);
}

// The host's lower tool area under its canvas, in a window.
class HostScreen : public platform::ui::ViewController {
public:
    QWidget* canvasArea = nullptr;
    QWidget* toolArea = nullptr;

protected:
    void viewDidLoad() override
    {
        auto* layout = new QVBoxLayout(view());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        canvasArea = new QWidget;
        toolArea = new QWidget;
        toolArea->setFixedHeight(60);
        layout->addWidget(canvasArea, 1);
        layout->addWidget(toolArea);
    }
};

// A host as the editor is one: toolbars in its lower tool area, previews in the container presented full screen.
// It notes every requirement the engine calls, in order.
class RecordingTestHost final : public RecordAndCaptureClient {
public:
    RecordingTestHost()
    {
        window.setRootViewController(screen);
        window.resize(640, 520);
        // Only tests that type ask for the keyboard focus (under a focus lock); the others leave it alone.
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.show();
        (void)screen->view();
    }

    QTransform canvasToViewToRendererTransform() const override
    {
        calls.emplace_back("canvasToViewToRendererTransform");
        return {};
    }
    void prepareForRecording() override { calls.emplace_back("prepareForRecording"); }
    platform::async::Promise<void> showToolbar(std::shared_ptr<platform::ui::ViewController> toolbar) override
    {
        calls.emplace_back("showToolbar");
        recordToolbar = toolbar;
        screen->embedChild(toolbar, screen->toolArea);
        return platform::async::Promise<void>::resolved();
    }
    platform::async::Promise<void> showPreview(std::shared_ptr<platform::ui::ViewController> toolbarViewController,
        std::shared_ptr<platform::ui::ViewController> canvasViewController, double widthToHeightRatio) override
    {
        calls.emplace_back("showPreview");
        previewRatio = widthToHeightRatio;
        preview = std::make_shared<PreviewViewController>(
            std::move(toolbarViewController), std::move(canvasViewController), widthToHeightRatio);
        preview->setModalPresentationStyle(platform::ui::PresentationStyle::fullScreen);
        auto [promise, resolver] = platform::async::Promise<void>::pending();
        screen->present(preview, false, [resolver = resolver] { resolver.fulfill(); });
        return promise;
    }
    platform::async::Promise<void> hidePreview() override
    {
        calls.emplace_back("hidePreview");
        if (failHidePreview) {
            return platform::async::Promise<void>::rejected(std::runtime_error("the host could not restore itself"));
        }
        auto [promise, resolver] = platform::async::Promise<void>::pending();
        if (recordToolbar) {
            recordToolbar->unembedFromParent();
            recordToolbar.reset();
        }
        screen->dismiss(false, [resolver = resolver] { resolver.fulfill(); });
        return promise;
    }
    void attachCamera() override { calls.emplace_back("attachCamera"); }
    void detachCamera() override { calls.emplace_back("detachCamera"); }
    void setImageSettings(std::optional<model::ImageFormat> format, double quality) override
    {
        calls.emplace_back("setImageSettings");
        imageSettings = std::make_pair(format, quality);
    }
    void recordingDidFinish() override { calls.emplace_back("recordingDidFinish"); }
    QTransform textureTransform(double, double) const override
    {
        calls.emplace_back("textureTransform");
        return {};
    }
    void setRenderer(std::shared_ptr<metal_globals::MetalRenderer> renderer) override
    {
        calls.emplace_back("setRenderer");
        lastRenderer = std::move(renderer);
    }
    void showTexture(std::shared_ptr<platform::gpu::Texture>, QTransform) override
    {
        // Once a frame: noted once, counted always.
        if (shownTextures++ == 0) {
            calls.emplace_back("showTexture");
        }
    }

    [[nodiscard]] int count(const std::string& call) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    mutable std::vector<std::string> calls;
    platform::ui::WindowHost window;
    std::shared_ptr<HostScreen> screen = std::make_shared<HostScreen>();
    std::shared_ptr<platform::ui::ViewController> recordToolbar;
    std::shared_ptr<PreviewViewController> preview;
    std::optional<double> previewRatio;
    std::optional<std::pair<std::optional<model::ImageFormat>, double>> imageSettings;
    std::shared_ptr<metal_globals::MetalRenderer> lastRenderer;
    int shownTextures = 0;
    bool failHidePreview = false;
};

// Notes the alerts the engine would show.
struct ShownAlerts {
    std::vector<QString> messages;
    std::function<void(std::unique_ptr<QMessageBox>)> presenter()
    {
        return [this](std::unique_ptr<QMessageBox> alert) {
            messages.push_back(alert->windowTitle() + QStringLiteral(": ") + alert->text());
        };
    }
};

} // namespace record::testing
