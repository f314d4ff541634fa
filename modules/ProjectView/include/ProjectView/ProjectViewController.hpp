#pragma once

#include <ProjectView/CompositionLoadSession.hpp>
#include <ProjectView/PlayToolbarViewController.hpp>
#include <ProjectView/ProjectCanvasTransforms.hpp>
#include <ProjectView/ProjectExternalDisplay.hpp>
#include <ProjectView/ProjectScrubberViewController.hpp>
#include <ProjectView/ProjectToolbarViewController.hpp>
#include <ProjectView/ProjectViewServices.hpp>
#include <Record/RecordingServices.hpp>

#include <AppNavigationManager/AppNavigationManager.hpp>

#include <AudioPlayer/AudioPlayer.hpp>
#include <Camera/ViewSizeFollower.hpp>
#include <CompositionAudioReader/CompositionAudioReader.hpp>
#include <DisplayLink/DisplayLinkRunner.hpp>
#include <MemoryManager/MemoryManager.hpp>
#include <Record/CaptureImageManager.hpp>
#include <Record/RecordAndCaptureClient.hpp>
#include <Record/RecordVideoManager.hpp>
#include <Record/TextureConsumer.hpp>
#include <Model/CompositionDocument.hpp>
#include <Model/ElementDocument.hpp>

#include <platform/async/Promise.hpp>
#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/TextField.hpp>
#include <platform/ui/ViewController.hpp>

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QTransform>
#include <QUuid>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QMessageBox;

namespace metal_globals {
class RenderableMTKView;
}
namespace camera {
class Camera;
}
namespace platform::ui {
class TapGestureRecognizer;
class LongPressGestureRecognizer;
} // namespace platform::ui

namespace project_view {

// One project shown full screen: its canvas at the playhead, the scrubber that moves the playhead, the toolbar
// that records or exports, and the title, edited in place.
class ProjectViewController : public platform::ui::ViewController,
                              public record::RecordAndCaptureClient,
                              public record::TextureConsumer {
    Q_OBJECT

public:
    static constexpr double scrubbingSeekTolerance = 15;
    static constexpr int scrubberFadeDelayMilliseconds = 2500;
    static constexpr double fadedScrubberOpacity = 0.5;
    static constexpr int titleQuietMilliseconds = 2000;
    // Sound starts this long after playback is set up, so that the first frames can be ready for it.
    static constexpr double audioStartDelaySeconds = 0.1;
    static constexpr int playbackFramesPerSecond = 60;
    // Video layers settle this close to the playhead after playback.
    static constexpr double windDownSeekTolerance = 10;
    static constexpr int expansionMilliseconds = 250;
    static constexpr double flashOpacity = 0.625;

    // The recordings' services also find the movies of video layers for playback.
    ProjectViewController(const model::CompositionDocument& compositionDocument, record::RecordingServices recording,
        ProjectViewServices services = {});
    ~ProjectViewController() override;

    [[nodiscard]] const model::CompositionDocument& compositionDocument() const { return _compositionDocument; }

    // Starts loading the composition; a load still running is cancelled.
    void loadComposition();
    // Brings the screen in line with its document: scrubber, title, resources at the playhead, frame.
    void applyLoadedComposition();
    void toggleFullscreen();
    // Keeps the title field 12 points above an on-screen keyboard whose frame (window coordinates) is
    // `keyboardFrame`; an empty frame puts the screen back.
    void adjustForKeyboard(const QRectF& keyboardFrame);
    [[nodiscard]] int containerOffset() const { return containerOffset_; }
    // The window was minimised or hidden: gives up every layer resource when the screen is on top.
    void unloadForBackground();
    // The window is back: loads the composition again when the screen is on top.
    void reloadForForeground();
    // Stores the field's title in the document and writes the document; false (after showing why) when the
    // store fails.
    bool save();
    // The debounced text of the title field: saves when it differs from the document's title.
    void updateTitle(const std::optional<QString>& text);
    // Saves, then opens the document in the editor.
    void openInEditor();
    // The editor hands its document back; the next appearance shows it. Other kinds are ignored.
    void setElementDocument(const std::shared_ptr<model::ElementDocument>& document);

    // Plays the composition from the playhead (from the start when the playhead lies at the end) to its end or a
    // pause; the playhead itself never moves, and the screen shows its frame again afterwards.
    void play();
    // Stops a running playback; it then winds down.
    void pause();
    [[nodiscard]] bool isPlaying() const { return _runner != nullptr; }
    // The tick of the last frame played; none when not playing.
    [[nodiscard]] std::optional<double> playTick() const { return _playTick; }
    [[nodiscard]] const std::shared_ptr<PlayToolbarViewController>& playToolbarViewController() const
    {
        return _playToolbarViewController;
    }
    // Turn the pages of the PDF layers without page ticks at the playing or recorded tick.
    void handleRightArrowKey();
    void handleLeftArrowKey();

    // Expands or collapses the layout and perhaps puts another toolbar (and a canvas controller over the
    // canvas) in place of the current one; fulfilled once both are in place.
    platform::async::Promise<void> setExpanded(bool expanded,
        std::shared_ptr<platform::ui::ViewController> toolbarViewController,
        std::shared_ptr<platform::ui::ViewController> canvasViewController, std::optional<QColor> backgroundColor,
        bool flash);
    [[nodiscard]] const std::shared_ptr<platform::ui::ViewController>& toolbarViewController() const
    {
        return _toolbarViewController;
    }
    [[nodiscard]] const std::shared_ptr<platform::ui::ViewController>& canvasViewController() const
    {
        return _canvasViewController;
    }
    [[nodiscard]] bool isFullscreen() const { return _isFullscreen; }

    // Records a movie or a GIF by the project's capture type.
    void record();
    // Captures a still of the composition.
    void captureImage();
    [[nodiscard]] const std::shared_ptr<record::RecordVideoManager>& recordVideoManager() const
    {
        return _recordVideoManager;
    }
    [[nodiscard]] const std::shared_ptr<record::CaptureImageManager>& captureImageManager() const
    {
        return _captureImageManager;
    }

    // The host of recordings and captures.
    [[nodiscard]] QTransform canvasToViewToRendererTransform() const override
    {
        return transforms_.canvasToViewToRenderer;
    }
    void prepareForRecording() override;
    platform::async::Promise<void> showToolbar(std::shared_ptr<platform::ui::ViewController> toolbar) override;
    platform::async::Promise<void> showPreview(std::shared_ptr<platform::ui::ViewController> toolbarViewController,
        std::shared_ptr<platform::ui::ViewController> canvasViewController, double widthToHeightRatio) override;
    platform::async::Promise<void> hidePreview() override;
    void attachCamera() override;
    void detachCamera() override;
    void setImageSettings(std::optional<model::ImageFormat> format, double quality) override;
    void recordingDidFinish() override;
    [[nodiscard]] QTransform textureTransform(double width, double height) const override;
    void setRenderer(std::shared_ptr<metal_globals::MetalRenderer> renderer) override;
    void showTexture(std::shared_ptr<platform::gpu::Texture> texture, QTransform transform) override;
    void consumeTexture(std::shared_ptr<platform::gpu::Texture> texture) override;

    // Whether the camera feeds the canvas, and whether it is shown mirrored (the front camera).
    [[nodiscard]] bool isCameraUsed() const { return _isCameraUsed; }
    [[nodiscard]] bool isMirrored() const { return _isMirrored; }
    // Switches between the front and the back camera; the canvas takes the new camera's shape.
    void switchCameraPosition();
    // Focuses the camera at a point of the canvas container: continuously for a tap, once and locked for a
    // long press.
    void focus(QPointF point, bool isTap);
    [[nodiscard]] const std::optional<model::ComposedElement>& cameraComposedElement() const
    {
        return _cameraComposedElement;
    }
    [[nodiscard]] QWidget* pointOfInterestView() const { return _pointOfInterestView; }
    [[nodiscard]] QWidget* lockedLabelView() const { return _lockedLabelView; }
    [[nodiscard]] ProjectExternalDisplay* externalDisplay() const { return externalDisplay_.get(); }

    // State restoration: the stored project's object URI under "compositionDocumentURI"; nothing for a project that
    // was never saved.
    void updateUserActivityState(QVariantMap& userInfo) const;

    // Set by whoever shows the screen.
    std::weak_ptr<app_navigation_manager::AppNavigationManager> appNavigationManager;
    [[nodiscard]] bool isExpanded() const { return isExpanded_; }

    [[nodiscard]] metal_globals::RenderableMTKView* metalView() const;
    [[nodiscard]] ProjectScrubberViewController& scrubberViewController() const { return *_scrubberViewController; }
    [[nodiscard]] ProjectToolbarViewController& projectToolbarViewController() const
    {
        return *_projectToolbarViewController;
    }
    [[nodiscard]] platform::ui::Button* backButton() const { return _backButton; }
    [[nodiscard]] platform::ui::Button* playButton() const { return _playButton; }
    [[nodiscard]] platform::ui::Button* fullscreenButton() const { return _fullscreenButton; }
    [[nodiscard]] platform::ui::Button* editButton() const { return _editButton; }
    [[nodiscard]] platform::ui::TextField* titleTextField() const { return _titleTextField; }
    [[nodiscard]] QWidget* canvasContainerView() const { return _canvasContainerView; }
    [[nodiscard]] QWidget* scrubberContainerView() const { return _scrubberContainerView; }
    [[nodiscard]] double scrubberOpacity() const { return scrubberOpacity_; }
    [[nodiscard]] const memory_manager::MemoryManager& memoryManager() const { return *_memoryManager; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

private:
    void buildHierarchy();
    // The Edit button's border takes the button colour of the appearance.
    void styleEditButton();
    void subscribe();
    void layOut();
    [[nodiscard]] bool isVerticallyCompact() const;
    void showLoadFailure(std::exception_ptr error);
    // Opens the failure alert over the widget; it deletes itself when closed.
    void showFailure(std::unique_ptr<QMessageBox> alert, QWidget* over);
    void leave();
    [[nodiscard]] bool isTopScreen() const;
    void watchWindow();
    bool eventFilter(QObject* watched, QEvent* event) override;
    [[nodiscard]] bool isLeaving() const;

    void didPrepareComposition();
    void renderFrame(double seekTolerance, bool skipSeek);
    void drawFrameAtPlayhead();
    void updateTransforms();
    void setNeedsUpdateTransforms();
    void handleScrubberTick(double tick, bool isScrolling);
    void updateMemory(double tick, bool isScrolling);
    void scheduleScrubberFade();
    void setScrubberOpacity(double opacity);
    void updateCanvasBackground();
    void updatePointOfInterestLayer();
    void updateFocusAndExposureLockedLayer();
    void setFocusAndExposureInfoHidden(bool hidden);

    struct PlaybackMedia {
        std::shared_ptr<composition_audio_reader::CompositionAudioReader> audioReader;
        std::shared_ptr<audio_player::AudioPlayer> audioPlayer;
    };
    platform::async::Promise<std::optional<PlaybackMedia>> prepareMedia();
    platform::async::Promise<void> startPlayback(std::optional<PlaybackMedia> media);
    bool advance(const display_link::DisplayLinkRunner& runner);
    platform::async::Promise<void> windDown(std::shared_ptr<audio_player::AudioPlayer> audioPlayer);
    void turnPdfPages(bool forward);
    void stopScrubbing();

    platform::async::Promise<void> animateExpanded(bool expanded);
    platform::async::Promise<void> swapToolbar(std::shared_ptr<platform::ui::ViewController> toolbarViewController,
        std::shared_ptr<platform::ui::ViewController> canvasViewController, bool flash,
        std::optional<QColor> backgroundColor);
    void setContainerBackground(const QColor& colour);

    void updateCameraUsage();
    platform::async::Promise<void> setUpCamera();
    void attachCameraAndRefresh();
    // A new size stands for the device's turn: the camera reorients and the frame is drawn again, without a seek,
    // once the camera has told its new size.
    void followCameraAfterResize();
    [[nodiscard]] camera::Camera& camera() const;
    void drawTexture(std::shared_ptr<platform::gpu::Texture> texture, const QTransform& transform);

    platform::reactive::DisposeBag _disposeBag;
    QPointer<QWidget> _upperToolView;
    QPointer<platform::ui::Button> _backButton;
    QPointer<QWidget> _separatorView;
    QPointer<QWidget> _containerView;
    QPointer<QWidget> _canvasContainerView;
    QPointer<metal_globals::RenderableMTKView> _metalView;
    QPointer<platform::ui::Button> _playButton;
    QPointer<QWidget> _scrubberContainerView;
    std::shared_ptr<ProjectScrubberViewController> _scrubberViewController;
    QPointer<QWidget> _toolbarContainerView;
    std::shared_ptr<ProjectToolbarViewController> _projectToolbarViewController;
    QPointer<QWidget> _secondaryContainerView;
    QPointer<platform::ui::TextField> _titleTextField;
    QPointer<platform::ui::Button> _editButton;
    QPointer<platform::ui::Button> _fullscreenButton;
    QPointer<platform::ui::TapGestureRecognizer> _tapGestureRecognizer;
    QPointer<platform::ui::LongPressGestureRecognizer> _longPressGestureRecognizer;
    QPointer<QWidget> _pointOfInterestView;
    QPointer<QWidget> _lockedLabelView;
    std::shared_ptr<memory_manager::MemoryManager> _memoryManager = std::make_shared<memory_manager::MemoryManager>();
    model::CompositionDocument _compositionDocument;
    ProjectViewServices services_;
    record::RecordingServices recording_;
    CompositionLoadSession loadSession_;
    ProjectCanvasTransforms transforms_;
    bool _needsUpdateTransforms = false;
    bool transformsScheduled_ = false;
    bool isExpanded_ = false;
    bool _isFullscreen = false;
    bool hasAppeared_ = false;
    bool isInBackground_ = false;
    int containerOffset_ = 0;
    QRectF reportedKeyboard_;
    QPointer<QWidget> watchedWindow_;
    std::optional<QUuid> _hideScrubberUUID;
    double scrubberOpacity_ = 1;

    std::unique_ptr<display_link::DisplayLinkRunner> _runner;
    std::optional<double> _playTick;
    std::shared_ptr<PlayToolbarViewController> _playToolbarViewController;
    bool _isFocusAndExposureInfoHidden = false;

    std::shared_ptr<platform::ui::ViewController> _toolbarViewController;
    std::shared_ptr<platform::ui::ViewController> _canvasViewController;
    // How far the layout has gone from collapsed (0) to expanded (1) while it animates.
    double expansion_ = 0;

    std::shared_ptr<record::RecordVideoManager> _recordVideoManager;
    std::shared_ptr<record::CaptureImageManager> _captureImageManager;

    bool _isCameraUsed = false;
    camera::ViewSizeFollower cameraSizeFollower_;
    bool _isMirrored = false;
    std::optional<model::ComposedElement> _cameraComposedElement;

    std::unique_ptr<ScreenSource> ownScreens_;
    std::unique_ptr<ProjectExternalDisplay> externalDisplay_;
};

} // namespace project_view
