// The project screen starts recordings and still captures and hosts them: the recording engine exchanges its
// toolbar, shows its previews, draws its frames and hands the screen back through these requirements.
#include "ProjectView/ProjectViewController.hpp"

#include "ProjectView/ProjectViewError.hpp"
#include "ViewStyling.hpp"

#include <Camera/Camera.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <MetalGlobals/TexturedQuadDraw.hpp>
#include <ProjectSettings/ProjectSizes.hpp>
#include <Record/GifRecording.hpp>

#include <cstdio>

namespace project_view {

namespace {

using platform::async::Promise;

void printError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "%s\n", exception.what());
    } catch (...) {
        std::fprintf(stderr, "unknown recording error\n");
    }
}

} // namespace

void ProjectViewController::record()
{
    const model::CaptureType type = _compositionDocument.captureType;
    if (type == model::CaptureType::image) {
        return;
    }
    std::optional<common::IntSize> gifSize;
    if (type == model::CaptureType::gif) {
        gifSize = project_settings::outputSize(project_settings::CompositionDocumentSettings(_compositionDocument));
        // A document always has a ratio (its canvas), so this cannot happen; nothing to record without one.
        if (!gifSize) {
            std::fprintf(stderr, "GIF RECORDING: the project has no output size\n");
            return;
        }
    }
    const std::weak_ptr<record::RecordAndCaptureClient> client
        = std::static_pointer_cast<ProjectViewController>(shared_from_this());
    const model::CompositionDocument& document = _compositionDocument;
    if (type == model::CaptureType::gif) {
        record::recordGif(client, document, _memoryManager, gifSize->width, gifSize->height,
            static_cast<int>(model::rawValue(document.gifFrameRate)), recording_)
            .catchError([](std::exception_ptr error) { printError(error); });
        return;
    }
    auto manager = record::RecordVideoManager::make(document, _memoryManager, recording_, services_.makeAudioOutput);
    manager->client = client;
    _recordVideoManager = manager;
    manager->recordVideo().catchError([](std::exception_ptr error) { printError(error); });
}

void ProjectViewController::captureImage()
{
    auto manager = record::CaptureImageManager::make(
        _compositionDocument, _memoryManager, recording_, services_.makeImageSettingsPanel);
    manager->client = std::static_pointer_cast<ProjectViewController>(shared_from_this());
    _captureImageManager = manager;
    manager->captureImage().catchError([](std::exception_ptr error) { printError(error); });
}

void ProjectViewController::prepareForRecording()
{
    setFocusAndExposureInfoHidden(true);
    stopScrubbing();
}

Promise<void> ProjectViewController::showToolbar(std::shared_ptr<platform::ui::ViewController> toolbar)
{
    return setExpanded(true, std::move(toolbar), nullptr, std::nullopt, false);
}

Promise<void> ProjectViewController::showPreview(std::shared_ptr<platform::ui::ViewController> toolbarViewController,
    std::shared_ptr<platform::ui::ViewController> canvasViewController, double)
{
    return setExpanded(true, std::move(toolbarViewController), std::move(canvasViewController),
        requiredNamedColor(QStringLiteral("projectExportBackground")), true);
}

Promise<void> ProjectViewController::hidePreview()
{
    return setExpanded(false, _projectToolbarViewController, nullptr,
        requiredNamedColor(QStringLiteral("standardPanelBackground")), false);
}

void ProjectViewController::attachCamera()
{
    if (!camera().isRenderableViewAttached(_metalView)) {
        camera().attachRenderableView(_metalView);
    }
}

void ProjectViewController::detachCamera() { camera().detachRenderableView(_metalView); }

void ProjectViewController::setImageSettings(std::optional<model::ImageFormat> format, double quality)
{
    _compositionDocument.imageFormat = format;
    _compositionDocument.imageQuality = format ? std::optional<double>(quality) : std::nullopt;
    // A PNG or HEIC keeps transparency, which the canvas then shows.
    updateCanvasBackground();
}

void ProjectViewController::recordingDidFinish()
{
    _recordVideoManager.reset();
    setFocusAndExposureInfoHidden(false);
}

QTransform ProjectViewController::textureTransform(double, double) const
{
    return _isMirrored ? QTransform::fromScale(-1, 1) : QTransform();
}

void ProjectViewController::setRenderer(std::shared_ptr<metal_globals::MetalRenderer> renderer)
{
    _metalView->renderer = std::move(renderer);
    _metalView->draw();
}

void ProjectViewController::showTexture(std::shared_ptr<platform::gpu::Texture> texture, QTransform transform)
{
    drawTexture(std::move(texture), transform);
}

void ProjectViewController::consumeTexture(std::shared_ptr<platform::gpu::Texture> texture)
{
    drawTexture(std::move(texture), textureTransform(0, 0));
}

void ProjectViewController::drawTexture(std::shared_ptr<platform::gpu::Texture> texture, const QTransform& transform)
{
    // The default quad covers the whole target, so the texture fills the canvas.
    metal_globals::TexturedQuad quad(std::move(texture));
    quad.transform = transform;
    _metalView->renderer = metal_globals::texturedQuadsRenderer({ quad });
    _metalView->draw();
}

} // namespace project_view
