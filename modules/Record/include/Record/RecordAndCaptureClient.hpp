#pragma once

#include <Model/ExportFormat.hpp>

#include <MetalGlobals/MetalRenderer.hpp>

#include <platform/async/Promise.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/ViewController.hpp>

#include <QTransform>

#include <memory>
#include <optional>

namespace record {

// The screen a recording or still capture runs on (the editor, the project view). The recording engine drives it
// through these requirements and holds it weakly; all run on the main thread.
class RecordAndCaptureClient {
public:
    // Tells a recording still bound to the host that it goes away, so that the recording ends with it.
    virtual ~RecordAndCaptureClient() { goingAway_.onNext(platform::reactive::Unit {}); }

    // Fires once, as the host is destroyed (it can no longer be locked then).
    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> goingAwayObservable() const
    {
        return goingAway_.asObservable();
    }

    // Canvas to view to renderer coordinates, for drawing the composition into the host's view.
    [[nodiscard]] virtual QTransform canvasToViewToRendererTransform() const = 0;
    // Hides the focus indicators and stops scrubbing before the engine takes over.
    virtual void prepareForRecording() = 0;
    // Installs the countdown or export toolbar in the lower tool area; fulfilled once it shows.
    virtual platform::async::Promise<void> showToolbar(std::shared_ptr<platform::ui::ViewController> toolbar) = 0;
    // Shows a finished result's toolbar and canvas at the output's ratio; fulfilled once both are on screen.
    virtual platform::async::Promise<void> showPreview(
        std::shared_ptr<platform::ui::ViewController> toolbarViewController,
        std::shared_ptr<platform::ui::ViewController> canvasViewController, double widthToHeightRatio)
        = 0;
    // Takes the preview or recording toolbar down and brings the host's own tool views back; fulfilled at once
    // when there is nothing to take down.
    virtual platform::async::Promise<void> hidePreview() = 0;
    virtual void attachCamera() = 0;
    virtual void detachCamera() = 0;
    // Stores the still's format and quality in the host's document.
    virtual void setImageSettings(std::optional<model::ImageFormat> format, double quality) = 0;
    // Forgets the recording and capture managers and restores the views hidden for recording.
    virtual void recordingDidFinish() = 0;
    // How a camera texture of that size is drawn on the host (mirrored for the front camera).
    [[nodiscard]] virtual QTransform textureTransform(double width, double height) const = 0;
    // Installs the renderer on the host's view and draws once.
    virtual void setRenderer(std::shared_ptr<metal_globals::MetalRenderer> renderer) = 0;
    // Draws the texture over the host's whole canvas with the transform.
    virtual void showTexture(std::shared_ptr<platform::gpu::Texture> texture, QTransform transform) = 0;

private:
    platform::reactive::PublishSubject<platform::reactive::Unit> goingAway_;
};

} // namespace record
