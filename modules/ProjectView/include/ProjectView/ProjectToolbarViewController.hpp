#pragma once

#include <platform/reactive/Observable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QSize>

#include <memory>

namespace project_view {

class CapInsetButton;

// The project screen's toolbar while it is not playing: one wide button in the middle that records or exports
// the project, or captures a still for an image project, and, for a composition with a camera, a button right
// of it that switches the camera. It publishes the taps; the project screen acts on them.
class ProjectToolbarViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr int mainButtonWidth = 160;
    static constexpr int rowHeight = 44;
    static constexpr QSize cameraPositionButtonSize { 44, 44 };
    // The camera button's centre lies this far right of the toolbar's middle.
    static constexpr int cameraPositionButtonOffset = 122;
    static constexpr double backgroundCapInset = 9.5;

    ProjectToolbarViewController();
    ~ProjectToolbarViewController() override;

    // Configures the buttons for the loaded project: live recording with a camera, else export; GIF or movie;
    // a still capture instead for an image project.
    void update(bool isCameraUsed, bool isGif, bool isImage);

    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> recordVideoButtonObservable() const;
    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> captureImageButtonObservable() const;
    [[nodiscard]] platform::reactive::Observable<platform::reactive::Unit> cameraPositionButtonObservable() const;

    [[nodiscard]] platform::ui::Button* cameraPositionButton() const;
    [[nodiscard]] platform::ui::Button* captureImageButton() const;
    [[nodiscard]] platform::ui::Button* recordVideoButton() const;
    // The background images the main buttons draw (null when none).
    [[nodiscard]] QImage recordVideoBackground() const;
    [[nodiscard]] QImage captureImageBackground() const;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void layOut();
    void applyVisibility();

    // Made with the toolbar; its view takes them over when it loads.
    QPointer<platform::ui::Button> _cameraPositionButton;
    QPointer<CapInsetButton> _captureImageButton;
    QPointer<CapInsetButton> _recordVideoButton;
    bool recordHidden_ = false;
    bool captureHidden_ = false;
    bool cameraPositionHidden_ = false;
};

} // namespace project_view
