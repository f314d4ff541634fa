#pragma once

#include <ComposerView/ComposerUpperToolbarLayout.hpp>

#include <Model/CaptureSettings.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Observable.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/SegmentedControl.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <optional>

class QGraphicsOpacityEffect;

namespace composer_view {

class CaptureButton;

// The editor's upper toolbar: back, reset view (advanced canvas only), undo and redo, the capture button with
// the video / image choice, and the camera toggle, project settings and help. It publishes each control as a
// stream and never follows the view model itself. Main thread.
class ComposerUpperToolViewController final : public platform::ui::ViewController {
public:
    explicit ComposerUpperToolViewController(bool isAdvancedCanvas);
    ~ComposerUpperToolViewController() override;

    using Taps = platform::reactive::Observable<platform::reactive::Unit>;
    [[nodiscard]] Taps backButtonObservable() const;
    [[nodiscard]] Taps cameraToggleButtonObservable() const;
    [[nodiscard]] Taps captureButtonObservable() const;
    [[nodiscard]] Taps helpButtonObservable() const;
    [[nodiscard]] Taps projectSettingsButtonObservable() const;
    [[nodiscard]] Taps redoButtonObservable() const;
    [[nodiscard]] Taps resetViewButtonObservable() const;
    [[nodiscard]] Taps undoButtonObservable() const;
    // The segment's capture type: the current one on subscription, then each one the user picks.
    [[nodiscard]] platform::reactive::Observable<model::CaptureType> captureTypeObservable() const;

    // Title, background and segment for the capture type; `hasCamera`: the composition holds a camera anywhere.
    void updateCaptureButton(model::CaptureType captureType, bool hasCamera);
    void setCameraToggleButtonHidden(bool hidden, bool animated);
    // Slide the properties group out past the trailing edge, or back, as the progress rises from 0 to 1.
    void hidePropertiesView(double progress);
    void showPropertiesView(double progress);

    [[nodiscard]] platform::ui::Button* backButton() const { return backButton_; }
    [[nodiscard]] platform::ui::Button* resetViewButton() const { return resetViewButton_; }
    [[nodiscard]] platform::ui::Button* undoButton() const { return undoButton_; }
    [[nodiscard]] platform::ui::Button* redoButton() const { return redoButton_; }
    [[nodiscard]] platform::ui::Button* captureButton() const;
    [[nodiscard]] QString captureButtonBackgroundName() const;
    [[nodiscard]] platform::ui::SegmentedControl* captureTypeSegmentedControl() const { return segmentedControl_; }
    [[nodiscard]] platform::ui::Button* cameraToggleButton() const { return cameraToggleButton_; }
    [[nodiscard]] platform::ui::Button* settingsButton() const { return settingsButton_; }
    [[nodiscard]] platform::ui::Button* helpButton() const { return helpButton_; }
    [[nodiscard]] QWidget* propertiesView() const { return propertiesView_; }
    [[nodiscard]] QWidget* captureView() const { return captureView_; }
    [[nodiscard]] QWidget* undoView() const { return undoView_; }
    // How often the capture button's title and background were set.
    [[nodiscard]] int captureButtonUpdateCount() const { return captureButtonUpdates_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    // The bar and its buttons in the appearance's colours.
    void applyColors(platform::ui::Appearance appearance);

    bool isAdvancedCanvas_;
    QPointer<platform::ui::Button> backButton_;
    QPointer<platform::ui::Button> resetViewButton_;
    QPointer<QWidget> undoView_;
    QPointer<platform::ui::Button> undoButton_;
    QPointer<platform::ui::Button> redoButton_;
    QPointer<QWidget> captureView_;
    QPointer<CaptureButton> captureButton_;
    QPointer<platform::ui::SegmentedControl> segmentedControl_;
    QPointer<QWidget> propertiesView_;
    QPointer<platform::ui::Button> cameraToggleButton_;
    QPointer<QGraphicsOpacityEffect> cameraToggleAlpha_;
    QPointer<platform::ui::Button> settingsButton_;
    QPointer<platform::ui::Button> helpButton_;
    // Which edge pins the properties group, and that pin's constant.
    bool propertiesSlidOut_ = false;
    double propertiesOffset_ = 0;
    double propertiesViewAnimationConstant_ = 0;
    platform::ui::Animation cameraToggleAnimation_;
    bool cameraToggleHiding_ = true;
    int captureButtonUpdates_ = 0;
};

} // namespace composer_view
