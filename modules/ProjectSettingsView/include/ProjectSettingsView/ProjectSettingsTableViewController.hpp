#pragma once

#include <ProjectSettingsView/ProjectSettingsChange.hpp>
#include <ProjectSettingsView/ProjectSettingsStateActions.hpp>

#include <ComposerViewModel/ComposerViewModel.hpp>
#include <OptionsView/SettingsTable.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/SegmentedControl.hpp>
#include <platform/ui/Slider.hpp>
#include <platform/ui/Switch.hpp>
#include <platform/ui/TextField.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <memory>
#include <optional>

namespace app_settings {
class AppSettings;
}

namespace options_view {
class OptionsTableViewController;
}

namespace project_settings_view {

// What the project settings screen reads of the system; tests give their own.
struct ProjectSettingsEnvironment {
    app_settings::AppSettings* settings = nullptr;
    project_settings::CameraDevices* cameras = nullptr;
    bool isHEVCExportAvailable = false;
    bool canWriteHEIC = false;

    [[nodiscard]] static ProjectSettingsEnvironment standard();
};

// A row the screen addresses directly.
struct IndexPath {
    int section;
    int row;
    friend bool operator==(const IndexPath&, const IndexPath&) = default;
};

// The settings of the project open in the editor. It never writes the document: every edit becomes a state action
// on stateObservable() for the editor's view model, and the screen follows the states the view model publishes.
// Option lists and the image settings panel are pushed on its navigation stack.
class ProjectSettingsTableViewController final : public platform::ui::ViewController {
    Q_OBJECT

public:
    using ViewModel = composer_view_model::ComposerViewModel;

    static constexpr IndexPath gifFrameRateIndexPath { 1, 2 };
    static constexpr IndexPath cameraDeviceIndexPath { 3, 0 };
    static constexpr IndexPath cameraPositionIndexPath { 3, 1 };
    static constexpr IndexPath cameraResolutionIndexPath { 3, 2 };
    static constexpr IndexPath videoFileFormatControlIndexPath { 4, 0 };
    static constexpr IndexPath videoFormatOptionsIndexPath { 4, 1 };
    // The rows without a fixed place in the stored layout, where this layout puts them.
    static constexpr IndexPath titleIndexPath { 0, 0 };
    static constexpr IndexPath tagsIndexPath { 0, 1 };
    static constexpr IndexPath lockIndexPath { 0, 2 };
    static constexpr IndexPath mediaTypeIndexPath { 1, 0 };
    static constexpr IndexPath orientationIndexPath { 1, 1 };
    static constexpr IndexPath aspectRatioIndexPath { 2, 0 };
    static constexpr IndexPath outputResolutionIndexPath { 2, 1 };
    static constexpr IndexPath imageFormatIndexPath { 4, 2 };

    // The lists the screen opens.
    enum class List { aspectRatio, cameraDevice, outputResolution, videoCameraResolution, videoFormat };

    // The screen in its navigation stack; the screen is the stack's top.
    static std::shared_ptr<platform::ui::NavigationController> makeNavigationController();
    static std::shared_ptr<platform::ui::NavigationController> makeNavigationController(
        ProjectSettingsEnvironment environment);

    explicit ProjectSettingsTableViewController(ProjectSettingsEnvironment environment);

    // Set by the opener before the view loads.
    std::shared_ptr<ViewModel> viewModel;

    // The edits as state actions, once the view has loaded with a view model.
    [[nodiscard]] const std::optional<platform::reactive::Observable<composer_view_model::ComposerStateAction>>&
    stateObservable() const
    {
        return _stateObservable;
    }

    [[nodiscard]] int rowHeight(IndexPath path) const;
    void reloadRowHeights(bool animated);
    // Whether the row opens its list now.
    [[nodiscard]] bool shouldOpen(List list) const;
    // The list as the row opens it; none without a view model.
    [[nodiscard]] std::shared_ptr<options_view::OptionsTableViewController> makeOptions(List list);
    void selectRow(int section, int row);
    void updateLabels(const composer_view_model::ComposerState& state);
    void done();

    [[nodiscard]] options_view::SettingsTable* tableView() const { return tableView_; }
    [[nodiscard]] platform::ui::TextField* titleTextField() const { return _titleTextField; }
    [[nodiscard]] platform::ui::TextField* tagsTextField() const { return _tagsTextField; }
    [[nodiscard]] platform::ui::Switch* projectLockedSwitch() const { return _projectLockedSwitch; }
    [[nodiscard]] platform::ui::Slider* gifFrameRateSlider() const { return _gifFrameRateSlider; }
    [[nodiscard]] platform::ui::Label* gifFrameRateLabel() const { return _gifFrameRateLabel; }
    [[nodiscard]] platform::ui::Label* cameraDeviceLabel() const { return _cameraDeviceLabel; }
    [[nodiscard]] platform::ui::SegmentedControl* cameraPositionSegmentedControl() const
    {
        return _cameraPositionSegmentedControl;
    }
    [[nodiscard]] platform::ui::SegmentedControl* mediaTypeSegmentedControl() const { return _mediaTypeSegmentedControl; }
    [[nodiscard]] platform::ui::Label* cameraResolutionTitleLabel() const { return _cameraResolutionTitleLabel; }
    [[nodiscard]] platform::ui::Label* cameraResolutionLabel() const { return _cameraResolutionLabel; }
    [[nodiscard]] platform::ui::Label* aspectRatioLabel() const { return _aspectRatioLabel; }
    [[nodiscard]] platform::ui::SegmentedControl* orientationSegmentedControl() const
    {
        return _orientationSegmentedControl;
    }
    [[nodiscard]] platform::ui::Label* outputResolutionLabel() const { return _outputResolutionLabel; }
    [[nodiscard]] platform::ui::SegmentedControl* videoFileFormatSegmentedControl() const
    {
        return _videoFileFormatSegmentedControl;
    }
    [[nodiscard]] platform::ui::Label* videoFormatLabel() const { return _videoFormatLabel; }
    [[nodiscard]] platform::ui::Label* imageFormatLabel() const { return _imageFormatLabel; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void fillControls(const model::CompositionDocument& document);
    void buildStateObservable();
    void updateCameraResolutionCell(const std::optional<model::CompositionDocument>& document);
    void showImageSettings();
    void push(const std::shared_ptr<platform::ui::ViewController>& screen);
    [[nodiscard]] CameraDevices::DevicePointer cameraFor(const model::CompositionDocument& document) const;
    [[nodiscard]] QString outputText(const model::CompositionDocument& document) const;

    ProjectSettingsEnvironment environment_;
    platform::reactive::DisposeBag _disposeBag;
    platform::reactive::PublishSubject<ProjectSettingsChange> _changeSubject;
    platform::reactive::PublishSubject<platform::reactive::Unit> closingSubject_;
    QPointer<options_view::SettingsTable> tableView_;
    QPointer<platform::ui::TextField> _titleTextField;
    QPointer<platform::ui::TextField> _tagsTextField;
    QPointer<platform::ui::Switch> _projectLockedSwitch;
    QPointer<platform::ui::Slider> _gifFrameRateSlider;
    QPointer<platform::ui::Label> _gifFrameRateLabel;
    QPointer<platform::ui::Label> _cameraDeviceLabel;
    QPointer<platform::ui::SegmentedControl> _cameraPositionSegmentedControl;
    QPointer<platform::ui::SegmentedControl> _mediaTypeSegmentedControl;
    QPointer<platform::ui::Label> _cameraResolutionTitleLabel;
    QPointer<platform::ui::Label> _cameraResolutionLabel;
    QPointer<platform::ui::Label> _aspectRatioLabel;
    QPointer<platform::ui::SegmentedControl> _orientationSegmentedControl;
    QPointer<platform::ui::Label> _outputResolutionLabel;
    QPointer<platform::ui::SegmentedControl> _videoFileFormatSegmentedControl;
    QPointer<platform::ui::Label> _videoFormatLabel;
    QPointer<platform::ui::Label> _imageFormatLabel;
    bool _isHevcVideoSupported = false;
    std::optional<platform::reactive::Observable<composer_view_model::ComposerStateAction>> _stateObservable;
};

} // namespace project_settings_view
