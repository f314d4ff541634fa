#include <AppSettingsView/AppProjectSettingsTableViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <AppSettings/SettingsOptionLabels.hpp>
#include <OptionsView/ControlValues.hpp>
#include <OptionsView/DoneButton.hpp>
#include <OptionsView/OptionsTableViewController.hpp>
#include <OptionsView/SettingsRows.hpp>
#include <ProjectSettings/ProjectSizes.hpp>

#include <platform/ui/NavigationController.hpp>

#include <QLabel>

#include <algorithm>
#include <array>

namespace app_settings_view {

namespace {

using app_settings::AspectRatioOption;
using app_settings::VideoCameraResolutionOption;
using options_view::Accessory;
using options_view::OptionsTableViewController;
using options_view::SettingsTable;
using options_view::SettingsTableRow;
using project_settings::CameraDevices;

constexpr std::array cameraPositions { model::CameraPosition::front, model::CameraPosition::back };
constexpr std::array captureTypes { model::CaptureType::video, model::CaptureType::image };
constexpr std::array orientations { model::Orientation::landscape, model::Orientation::portrait };

template <typename Value, std::size_t N> std::optional<Value> entryAt(const std::array<Value, N>& values, int index)
{
    if (index < 0 || index >= static_cast<int>(N)) {
        return std::nullopt;
    }
    return values[static_cast<std::size_t>(index)];
}

template <typename Value, std::size_t N> int indexOf(const std::array<Value, N>& values, Value value)
{
    const auto found = std::find(values.begin(), values.end(), value);
    return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

} // namespace

AppProjectSettingsTableViewController::AppProjectSettingsTableViewController(AppSettingsEnvironment environment)
    : environment_(std::move(environment))
{
    setTitle(QStringLiteral("Default Project Settings"));
}

std::unique_ptr<QWidget> AppProjectSettingsTableViewController::loadView()
{
    auto table = std::make_unique<SettingsTable>();
    tableView_ = table.get();
    const int aspect = table->addSection(QStringLiteral("Canvas"));
    _aspectRatioLabel = options_view::makeDisclosureRow(table->addRow(aspect), QStringLiteral("Canvas Aspect Ratio"));

    const int capture = table->addSection(QStringLiteral("Capture"));
    _captureTypeSegmentedControl = options_view::makeSegmentsRow(table->addRow(capture), QStringLiteral("Media Type"), { "Video", "Image" });
    _orientationSegmentedControl
        = options_view::makeSegmentsRow(table->addRow(capture), QStringLiteral("Orientation"), { "Landscape", "Portrait" });

    const int camera = table->addSection(QStringLiteral("Camera"));
    _cameraDeviceLabel = options_view::makeDisclosureRow(table->addRow(camera), QStringLiteral("Camera"));
    _cameraPositionSegmentedControl
        = options_view::makeSegmentsRow(table->addRow(camera), QStringLiteral("Camera Position"), { "Front", "Back" });
    SettingsTableRow* resolution = table->addRow(camera);
    _cameraResolutionTitleLabel = resolution->addTitle(QStringLiteral("Camera Resolution"));
    _cameraResolutionLabel = resolution->addDetail();

    const int output = table->addSection(QStringLiteral("Output"));
    SettingsTableRow* outputRow = table->addRow(output);
    outputRow->addTitle(QStringLiteral("Output Resolution"));
    outputRow->setAccessory(Accessory::disclosureIndicator);
    _outputResolutionLabel = outputRow->addDetail();

    connect(table.get(), &SettingsTable::rowChosen, this, &AppProjectSettingsTableViewController::selectRow);
    return table;
}

project_settings::CameraDevices::DevicePointer AppProjectSettingsTableViewController::currentCamera() const
{
    const app_settings::AppSettings& settings = *environment_.settings;
    return environment_.cameras->captureDevice(settings.cameraDevice(), settings.cameraPosition());
}

void AppProjectSettingsTableViewController::viewDidLoad()
{
    const app_settings::AppSettings& settings = *environment_.settings;
    const auto camera = currentCamera();
    const model::CameraPosition side = camera ? project_settings::cameraSide(*camera) : settings.cameraPosition();
    _aspectRatioLabel->setText(app_settings::shortLabel(app_settings::aspectRatioOption(settings.aspectRatio())));
    _cameraDeviceLabel->setText(camera ? camera->localizedName() : QString());
    _cameraPositionSegmentedControl->setSelectedIndex(indexOf(cameraPositions, side));
    _cameraResolutionLabel->setText(
        app_settings::shortLabel(app_settings::videoCameraResolutionOption(settings.videoCameraResolution())));
    // A stored GIF names no segment, so none is selected.
    _captureTypeSegmentedControl->setSelectedIndex(static_cast<int>(model::index(settings.captureType())));
    _orientationSegmentedControl->setSelectedIndex(indexOf(orientations, settings.orientation()));
    refreshOutputLabel();
    bindSegments();
    tableView_->reloadHeights([this](int section, int row) { return rowHeight(section, row); });
    updateCameraResolutionCell();
}

void AppProjectSettingsTableViewController::viewWillAppear(bool)
{
    options_view::installDoneButton(*this, _disposeBag);
}

void AppProjectSettingsTableViewController::bindSegments()
{
    app_settings::AppSettings& settings = *environment_.settings;
    const QPointer<AppProjectSettingsTableViewController> weak(this);
    options_view::selectedIndexValues(_cameraPositionSegmentedControl)
        .subscribe([weak, &settings](int index) {
            if (const auto side = entryAt(cameraPositions, index); side && weak) {
                settings.setCameraPosition(*side);
                weak->refreshOutputLabel();
            }
        })
        .disposed(_disposeBag);
    options_view::selectedIndexValues(_captureTypeSegmentedControl)
        .subscribe([weak, &settings](int index) {
            if (const auto type = entryAt(captureTypes, index); type && weak) {
                settings.setCaptureType(*type);
                weak->updateCameraResolutionCell();
                weak->refreshOutputLabel();
            }
        })
        .disposed(_disposeBag);
    options_view::selectedIndexValues(_orientationSegmentedControl)
        .subscribe([weak, &settings](int index) {
            if (const auto orientation = entryAt(orientations, index); orientation && weak) {
                settings.setOrientation(*orientation);
                weak->refreshOutputLabel();
            }
        })
        .disposed(_disposeBag);
}

void AppProjectSettingsTableViewController::refreshOutputLabel()
{
    _outputResolutionLabel->setText(
        app_settings::outputResolutionLabel(*environment_.settings, *environment_.cameras).longLabel());
}

void AppProjectSettingsTableViewController::updateCameraResolutionCell()
{
    SettingsTableRow* cell = tableView_ ? tableView_->row(cameraSection, cameraResolutionRow) : nullptr;
    if (cell == nullptr) {
        return;
    }
    const app_settings::AppSettings& settings = *environment_.settings;
    const bool video = settings.captureType() == model::CaptureType::video;
    cell->setHighlighted(false);
    cell->setAccessory(video ? Accessory::disclosureIndicator : Accessory::none);
    cell->setSelectable(video);
    _cameraResolutionLabel->setText(video ? app_settings::shortLabel(app_settings::videoCameraResolutionOption(
                                                settings.videoCameraResolution()))
                                          : QStringLiteral("HD Photo"));
    _cameraResolutionLabel->setEnabled(video);
    _cameraResolutionTitleLabel->setEnabled(video);
}

int AppProjectSettingsTableViewController::rowHeight(int section, int row) const
{
    if (section == cameraSection && (row == cameraDeviceRow || row == cameraPositionRow)) {
        const bool positionShown = project_settings::isFrontThenBack(*environment_.cameras);
        return (row == cameraPositionRow) == positionShown ? SettingsTable::standardRowHeight : 0;
    }
    return SettingsTable::standardRowHeight;
}

void AppProjectSettingsTableViewController::selectRow(int section, int row)
{
    std::optional<AppProjectSettingsChangeType> type;
    if (section == aspectRatioSection) {
        type = AppProjectSettingsChangeType::aspectRatio;
    } else if (section == cameraSection && row == cameraDeviceRow) {
        type = AppProjectSettingsChangeType::cameraDevice;
    } else if (section == cameraSection && row == cameraResolutionRow) {
        type = AppProjectSettingsChangeType::videoCameraResolution;
    } else if (section == outputSection) {
        type = AppProjectSettingsChangeType::outputResolution;
    }
    if (!type) {
        return;
    }
    if (SettingsTableRow* chosen = tableView_->row(section, row)) {
        chosen->setHighlighted(false);
    }
    auto list = makeOptions(*type);
    if (auto* navigation = navigationController(); list && navigation != nullptr) {
        navigation->pushViewController(list, true);
    }
}

std::shared_ptr<OptionsTableViewController> AppProjectSettingsTableViewController::makeOptions(
    AppProjectSettingsChangeType type)
{
    auto list = std::make_shared<OptionsTableViewController>();
    app_settings::AppSettings& settings = *environment_.settings;
    const QPointer<AppProjectSettingsTableViewController> weak(this);
    switch (type) {
    case AppProjectSettingsChangeType::aspectRatio: {
        list->setTitle(QStringLiteral("Canvas Aspect Ratio"));
        for (const AspectRatioOption option : app_settings::allAspectRatioOptions) {
            list->options.push_back(app_settings::longLabel(option));
        }
        list->selectedIndex = indexOf(app_settings::allAspectRatioOptions, app_settings::aspectRatioOption(settings.aspectRatio()));
        list->selectionHandler = [weak, &settings](int row) {
            const auto option = entryAt(app_settings::allAspectRatioOptions, row);
            if (!weak || !option || app_settings::aspectRatio(*option) == settings.aspectRatio()) {
                return;
            }
            settings.setAspectRatio(app_settings::aspectRatio(*option));
            weak->_aspectRatioLabel->setText(app_settings::shortLabel(*option));
            weak->refreshOutputLabel();
        };
        return list;
    }
    case AppProjectSettingsChangeType::cameraDevice: {
        const auto camera = currentCamera();
        if (!camera) {
            return list;
        }
        list->setTitle(QStringLiteral("Camera Devices"));
        const auto devices = environment_.cameras->availableCaptureDevices();
        for (const auto& device : devices) {
            list->options.push_back(device->localizedName());
        }
        const auto found = std::find(devices.begin(), devices.end(), camera);
        list->selectedIndex = found == devices.end() ? -1 : static_cast<int>(found - devices.begin());
        list->selectionHandler = [weak, devices](int row) {
            if (weak && row >= 0 && row < static_cast<int>(devices.size())) {
                weak->chooseCamera(devices[static_cast<std::size_t>(row)]);
            }
        };
        return list;
    }
    case AppProjectSettingsChangeType::outputResolution: {
        list->setTitle(QStringLiteral("Output Resolution"));
        const auto labels
            = app_settings::distinctOutputResolutionLabels(app_settings::outputResolutionLabels(settings, *environment_.cameras));
        std::vector<model::OutputResolution> resolutions;
        for (const auto& label : labels) {
            list->options.push_back(label.longLabel());
            resolutions.push_back(label.outputResolution());
        }
        const auto found = std::find(resolutions.begin(), resolutions.end(), settings.outputResolution());
        list->selectedIndex = found == resolutions.end() ? -1 : static_cast<int>(found - resolutions.begin());
        list->selectionHandler = [weak, &settings, resolutions](int row) {
            if (!weak || row < 0 || row >= static_cast<int>(resolutions.size())
                || resolutions[static_cast<std::size_t>(row)] == settings.outputResolution()) {
                return;
            }
            settings.setOutputResolution(resolutions[static_cast<std::size_t>(row)]);
            weak->refreshOutputLabel();
        };
        return list;
    }
    case AppProjectSettingsChangeType::videoCameraResolution: {
        const auto camera = currentCamera();
        if (!camera) {
            return list;
        }
        list->setTitle(QStringLiteral("Camera Resolution"));
        const auto offered = app_settings::supportedVideoCameraResolutionOptions(*camera);
        for (const VideoCameraResolutionOption option : offered) {
            list->options.push_back(app_settings::longLabel(option));
        }
        const auto stored = app_settings::videoCameraResolutionOption(settings.videoCameraResolution());
        const auto found = std::find(offered.begin(), offered.end(), stored);
        list->selectedIndex = found == offered.end() ? -1 : static_cast<int>(found - offered.begin());
        list->selectionHandler = [weak, &settings, offered](int row) {
            if (!weak || row < 0 || row >= static_cast<int>(offered.size())) {
                return;
            }
            const VideoCameraResolutionOption option = offered[static_cast<std::size_t>(row)];
            if (app_settings::videoCameraResolution(option) == settings.videoCameraResolution()) {
                return;
            }
            settings.setVideoCameraResolution(app_settings::videoCameraResolution(option));
            weak->_cameraResolutionLabel->setText(app_settings::shortLabel(option));
            weak->refreshOutputLabel();
        };
        return list;
    }
    case AppProjectSettingsChangeType::cameraPosition:
    case AppProjectSettingsChangeType::captureType:
    case AppProjectSettingsChangeType::orientation:
        break;
    }
    return nullptr;
}

void AppProjectSettingsTableViewController::chooseCamera(const CameraDevices::DevicePointer& camera)
{
    app_settings::AppSettings& settings = *environment_.settings;
    const model::CameraDevice type = camera->deviceType();
    const model::CameraPosition side = project_settings::cameraSide(*camera);
    if (type == settings.cameraDevice() && side == settings.cameraPosition()) {
        return;
    }
    settings.setCameraDevice(type);
    settings.setCameraPosition(side);
    if (settings.videoCameraResolution()) {
        const auto resolved = project_settings::resolvedVideoCameraResolution(settings, camera.get(), *environment_.cameras);
        if (resolved && resolved != settings.videoCameraResolution()) {
            settings.setVideoCameraResolution(resolved);
        }
    }
    _cameraDeviceLabel->setText(camera->localizedName());
    updateCameraResolutionCell();
    refreshOutputLabel();
}

void AppProjectSettingsTableViewController::done()
{
    dismiss(true);
}

} // namespace app_settings_view
