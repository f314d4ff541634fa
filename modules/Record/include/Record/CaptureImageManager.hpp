#pragma once

#include <Record/ImageSettingsPanel.hpp>
#include <Record/PreviewImageManager.hpp>
#include <Record/RecordAndCaptureClient.hpp>
#include <Record/RecordingServices.hpp>

#include <MemoryManager/MemoryManager.hpp>
#include <Model/CompositionDocument.hpp>

#include <platform/async/Promise.hpp>

#include <QImage>

#include <memory>
#include <optional>

namespace record {

// A still of the document's composition at its playhead, once every layer is loaded there and shows its frame of
// that tick: rendered at once without a camera layer; with one, the camera's photo in the camera layers, after a
// three-second countdown for the front camera. The still shows in the image
// preview; Done hands the chosen format and quality to the host, which then takes the preview down and finishes.
// A failure other than a cancellation is shown. A host that goes while the preview waits for Done cancels the
// capture, which then lets go of the preview.
class CaptureImageManager : public std::enable_shared_from_this<CaptureImageManager> {
public:
    // `memoryManager` is the screen's, which loads its layers.
    static std::shared_ptr<CaptureImageManager> make(model::CompositionDocument document,
        std::shared_ptr<memory_manager::MemoryManager> memoryManager, RecordingServices services,
        ImageSettingsPanelFactory makeSettingsPanel = {});

    std::weak_ptr<RecordAndCaptureClient> client;

    // Fulfilled once the host has heard recordingDidFinish().
    platform::async::Promise<void> captureImage();

    [[nodiscard]] const std::shared_ptr<PreviewImageManager>& previewImageManager() const
    {
        return previewImageManager_;
    }

    // The composition at the tick drawn offscreen at `size`, the camera layers showing `cameraPicture` when one is
    // given.
    [[nodiscard]] static QImage renderStill(
        const model::Composition& composition, double tick, QSize size, const QImage& cameraPicture = {});

private:
    CaptureImageManager(model::CompositionDocument document,
        std::shared_ptr<memory_manager::MemoryManager> memoryManager, RecordingServices services,
        ImageSettingsPanelFactory makeSettingsPanel);
    platform::async::Promise<QImage> capture();
    [[nodiscard]] QImage stillAtPlayhead(QSize size, const QImage& cameraPicture = {}) const;
    platform::async::Promise<QImage> takePhoto();
    platform::async::Promise<ImageSettings> preview(const QImage& still);
    [[nodiscard]] std::shared_ptr<RecordAndCaptureClient> host() const;
    // The host is being destroyed: a preview waiting for Done ends as cancelled.
    void hostGoingAway();
    [[nodiscard]] QSize outputSize(bool withCamera) const;

    model::CompositionDocument document_;
    std::shared_ptr<memory_manager::MemoryManager> memory_;
    RecordingServices services_;
    ImageSettingsPanelFactory makeSettingsPanel_;
    std::shared_ptr<PreviewImageManager> previewImageManager_;
    std::shared_ptr<platform::ui::ViewController> countdownToolbar_;
    std::optional<platform::async::Resolver<ImageSettings>> choiceResolver_;
    platform::reactive::DisposeBag disposeBag_;
};

} // namespace record
