#pragma once

#include <AppSettingsView/AppSettingsEnvironment.hpp>

#include <OptionsView/SettingsTable.hpp>
#include <ProjectSettings/CameraDevices.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/SegmentedControl.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <memory>

namespace options_view {
class OptionsTableViewController;
}

namespace app_settings_view {

// The setting an option list of the default project settings writes.
enum class AppProjectSettingsChangeType {
    aspectRatio,
    cameraDevice,
    cameraPosition,
    captureType,
    orientation,
    outputResolution,
    videoCameraResolution,
};

// The capture and output settings new projects start with: short choices by segmented controls, longer ones
// through option lists; each change is written at once and the output resolution row follows it.
class AppProjectSettingsTableViewController final : public platform::ui::ViewController {
    Q_OBJECT

public:
    enum Section { aspectRatioSection = 0, captureSection = 1, cameraSection = 2, outputSection = 3 };
    enum CameraRow { cameraDeviceRow = 0, cameraPositionRow = 1, cameraResolutionRow = 2 };

    explicit AppProjectSettingsTableViewController(AppSettingsEnvironment environment);

    // The option list of a change type, configured as the user opens it (an unconfigured one when the list needs
    // a camera and there is none); none for the settings changed by segmented controls.
    [[nodiscard]] std::shared_ptr<options_view::OptionsTableViewController> makeOptions(
        AppProjectSettingsChangeType type);
    void updateCameraResolutionCell();
    [[nodiscard]] int rowHeight(int section, int row) const;
    void selectRow(int section, int row);
    void done();

    [[nodiscard]] options_view::SettingsTable* tableView() const { return tableView_; }
    [[nodiscard]] platform::ui::Label* aspectRatioLabel() const { return _aspectRatioLabel; }
    [[nodiscard]] platform::ui::Label* cameraDeviceLabel() const { return _cameraDeviceLabel; }
    [[nodiscard]] platform::ui::SegmentedControl* cameraPositionSegmentedControl() const
    {
        return _cameraPositionSegmentedControl;
    }
    [[nodiscard]] platform::ui::SegmentedControl* captureTypeSegmentedControl() const
    {
        return _captureTypeSegmentedControl;
    }
    [[nodiscard]] platform::ui::SegmentedControl* orientationSegmentedControl() const
    {
        return _orientationSegmentedControl;
    }
    [[nodiscard]] platform::ui::Label* outputResolutionLabel() const { return _outputResolutionLabel; }
    [[nodiscard]] platform::ui::Label* cameraResolutionTitleLabel() const { return _cameraResolutionTitleLabel; }
    [[nodiscard]] platform::ui::Label* cameraResolutionLabel() const { return _cameraResolutionLabel; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    [[nodiscard]] project_settings::CameraDevices::DevicePointer currentCamera() const;
    void bindSegments();
    void refreshOutputLabel();
    void chooseCamera(const project_settings::CameraDevices::DevicePointer& camera);

    AppSettingsEnvironment environment_;
    QPointer<options_view::SettingsTable> tableView_;
    QPointer<platform::ui::Label> _aspectRatioLabel;
    QPointer<platform::ui::Label> _cameraDeviceLabel;
    QPointer<platform::ui::SegmentedControl> _cameraPositionSegmentedControl;
    QPointer<platform::ui::SegmentedControl> _captureTypeSegmentedControl;
    QPointer<platform::ui::SegmentedControl> _orientationSegmentedControl;
    QPointer<platform::ui::Label> _outputResolutionLabel;
    QPointer<platform::ui::Label> _cameraResolutionTitleLabel;
    QPointer<platform::ui::Label> _cameraResolutionLabel;
    platform::reactive::DisposeBag _disposeBag;
};

} // namespace app_settings_view
