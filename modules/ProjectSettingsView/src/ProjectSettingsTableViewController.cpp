#include <ProjectSettingsView/ProjectSettingsTableViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <AppSettings/ExportCapabilities.hpp>
#include <AppSettings/SettingsOptionLabels.hpp>
#include <Common/ImageUtilitiesHEIC.hpp>
#include <ComposerViewModel/SliderStateActions.hpp>
#include <ImageSettingsView/ImageSettingsViewController.hpp>
#include <OptionsView/ControlValues.hpp>
#include <OptionsView/DoneButton.hpp>
#include <OptionsView/OptionsTableViewController.hpp>
#include <OptionsView/SettingsRows.hpp>

#include <QLabel>

#include <algorithm>
#include <array>

namespace project_settings_view {

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using options_view::Accessory;
using options_view::SettingsTable;
using options_view::SettingsTableRow;
using project_settings::CompositionDocumentSettings;

constexpr int rowAnimationMilliseconds = 250;

template <typename Value> int positionOf(const std::vector<Value>& values, const std::optional<Value>& value)
{
    if (!value) {
        return -1;
    }
    const auto found = std::find(values.begin(), values.end(), *value);
    return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

} // namespace

ProjectSettingsEnvironment ProjectSettingsEnvironment::standard()
{
    return ProjectSettingsEnvironment { &app_settings::AppSettings::shared(), &project_settings::CameraDevices::shared(),
        app_settings::isHEVCExportPresetAvailable(), common::Constants::isHEICWritingSupported() };
}

std::shared_ptr<platform::ui::NavigationController> ProjectSettingsTableViewController::makeNavigationController()
{
    return makeNavigationController(ProjectSettingsEnvironment::standard());
}

std::shared_ptr<platform::ui::NavigationController> ProjectSettingsTableViewController::makeNavigationController(
    ProjectSettingsEnvironment environment)
{
    auto navigation = std::make_shared<platform::ui::NavigationController>(
        std::make_shared<ProjectSettingsTableViewController>(std::move(environment)));
    navigation->setPreferredContentSize(QSize(540, 680));
    return navigation;
}

ProjectSettingsTableViewController::ProjectSettingsTableViewController(ProjectSettingsEnvironment environment)
    : environment_(std::move(environment))
{
    setTitle(QStringLiteral("Project Settings"));
}

std::unique_ptr<QWidget> ProjectSettingsTableViewController::loadView()
{
    auto table = std::make_unique<SettingsTable>();
    tableView_ = table.get();

    const int project = table->addSection(QStringLiteral("Project"));
    _titleTextField = options_view::makeTextFieldRow(table->addRow(project), QStringLiteral("Title"), QStringLiteral("Untitled"));
    _tagsTextField = options_view::makeTextFieldRow(table->addRow(project), QStringLiteral("Tags"), QStringLiteral("None"));
    SettingsTableRow* lock = table->addRow(project);
    lock->addTitle(QStringLiteral("Locked"));
    lock->setSelectable(false);
    _projectLockedSwitch = new platform::ui::Switch;
    lock->addTrailing(_projectLockedSwitch);

    const int capture = table->addSection(QStringLiteral("Capture"));
    _mediaTypeSegmentedControl
        = options_view::makeSegmentsRow(table->addRow(capture), QStringLiteral("Media Type"), { "Video", "Image", "GIF" });
    _orientationSegmentedControl
        = options_view::makeSegmentsRow(table->addRow(capture), QStringLiteral("Orientation"), { "Landscape", "Portrait" });
    SettingsTableRow* gif = table->addRow(capture);
    gif->addTitle(QStringLiteral("GIF Frame Rate"));
    gif->setSelectable(false);
    _gifFrameRateSlider = new platform::ui::Slider;
    _gifFrameRateSlider->setMinimumWidth(180);
    gif->addTrailing(_gifFrameRateSlider);
    _gifFrameRateLabel = gif->addDetail();
    _gifFrameRateLabel->setMinimumWidth(64);

    const int canvas = table->addSection(QStringLiteral("Canvas"));
    _aspectRatioLabel = options_view::makeDisclosureRow(table->addRow(canvas), QStringLiteral("Canvas Aspect Ratio"));
    _outputResolutionLabel = options_view::makeDisclosureRow(table->addRow(canvas), QStringLiteral("Output Resolution"));

    const int camera = table->addSection(QStringLiteral("Camera"));
    _cameraDeviceLabel = options_view::makeDisclosureRow(table->addRow(camera), QStringLiteral("Camera"));
    _cameraPositionSegmentedControl
        = options_view::makeSegmentsRow(table->addRow(camera), QStringLiteral("Camera Position"), { "Front", "Back" });
    SettingsTableRow* resolution = table->addRow(camera);
    _cameraResolutionTitleLabel = resolution->addTitle(QStringLiteral("Camera Resolution"));
    _cameraResolutionLabel = resolution->addDetail();

    const int formats = table->addSection(QStringLiteral("Export"));
    _videoFileFormatSegmentedControl
        = options_view::makeSegmentsRow(table->addRow(formats), QStringLiteral("Video Format"), { "MOV", "MP4" });
    _videoFormatLabel = options_view::makeDisclosureRow(table->addRow(formats), QStringLiteral("Video Format"));
    _imageFormatLabel = options_view::makeDisclosureRow(table->addRow(formats), QStringLiteral("Image Format"));

    connect(table.get(), &SettingsTable::rowChosen, this, &ProjectSettingsTableViewController::selectRow);
    return table;
}

CameraDevices::DevicePointer ProjectSettingsTableViewController::cameraFor(const model::CompositionDocument& document) const
{
    return environment_.cameras->captureDevice(document.cameraDevice, document.cameraPosition);
}

QString ProjectSettingsTableViewController::outputText(const model::CompositionDocument& document) const
{
    return app_settings::outputResolutionLabel(CompositionDocumentSettings(document), *environment_.cameras).longLabel();
}

void ProjectSettingsTableViewController::viewDidLoad()
{
    _isHevcVideoSupported = environment_.isHEVCExportAvailable;
    if (viewModel) {
        const model::CompositionDocument document = viewModel->document();
        fillControls(document);
        buildStateObservable();
        const QPointer<ProjectSettingsTableViewController> weak(this);
        viewModel->stateObservable()
            .subscribe([weak](const ComposerState& state) {
                if (weak) {
                    weak->updateLabels(state);
                }
            })
            .disposed(_disposeBag);
    }
    reloadRowHeights(false);
    updateCameraResolutionCell(std::nullopt);
}

void ProjectSettingsTableViewController::fillControls(const model::CompositionDocument& document)
{
    const auto rateCount = static_cast<double>(model::allGifFrameRates.size());
    _gifFrameRateLabel->setText(model::label(document.gifFrameRate));
    _gifFrameRateSlider->setCurrentValue(
        static_cast<float>(1.0 - static_cast<double>(model::index(document.gifFrameRate)) / (rateCount - 1)));
    _titleTextField->setText(document.title.value_or(QString()));
    _tagsTextField->setText(document.tags.value_or(QString()));
    _projectLockedSwitch->setChecked(document.isLocked);

    const auto camera = cameraFor(document);
    _cameraDeviceLabel->setText(camera ? camera->localizedName() : QString());
    const model::CameraPosition side = camera ? project_settings::cameraSide(*camera) : document.cameraPosition;
    _cameraPositionSegmentedControl->setSelectedIndex(side == model::CameraPosition::front ? 0 : 1);
    _mediaTypeSegmentedControl->setSelectedIndex(static_cast<int>(model::index(document.captureType)));
    _orientationSegmentedControl->setSelectedIndex(static_cast<int>(model::index(document.orientation)));

    _cameraResolutionLabel->setText(
        app_settings::shortLabel(app_settings::videoCameraResolutionOption(document.videoCameraResolution)));
    _aspectRatioLabel->setText(app_settings::shortLabel(app_settings::aspectRatioOption(document.aspectRatio)));
    _outputResolutionLabel->setText(outputText(document));
    _imageFormatLabel->setText(model::label(document.imageFormat.value_or(environment_.settings->imageFormat())));

    const model::VideoFileFormat format = document.videoFileFormat.value_or(environment_.settings->videoFileFormat());
    if (_isHevcVideoSupported) {
        _videoFormatLabel->setText(model::shortLabel(format));
    } else {
        const bool shown = format == model::VideoFileFormat::mov || format == model::VideoFileFormat::mp4;
        _videoFileFormatSegmentedControl->setSelectedIndex(
            static_cast<int>(model::index(shown ? format : model::VideoFileFormat::mov)));
    }
}

void ProjectSettingsTableViewController::buildStateObservable()
{
    using platform::reactive::Observable;
    const CameraDevices& cameras = *environment_.cameras;
    std::vector<Observable<ComposerStateAction>> sources {
        options_view::textValues(_titleTextField).map([](const QString& text) { return titleStateAction(text); }),
        options_view::textValues(_tagsTextField).map([](const QString& text) { return tagsStateAction(text); }),
        options_view::switchValues(_projectLockedSwitch).map([](bool on) { return lockedStateAction(on); }),
        composer_view_model::sliderStateActions<model::CompositionDocument,
            composer_view_model::ComposerStateMutation>(_gifFrameRateSlider, gifFrameRateBeganStateAction(),
            [](float value) { return gifFrameRateStateAction(value); }, composer_view_model::noChange()),
        options_view::selectedIndexValues(_cameraPositionSegmentedControl).map([&cameras](int index) {
            return cameraPositionStateAction(index, cameras);
        }),
        options_view::selectedIndexValues(_mediaTypeSegmentedControl).map([&cameras](int index) {
            return captureTypeStateAction(index, cameras);
        }),
        options_view::selectedIndexValues(_orientationSegmentedControl).map([&cameras](int index) {
            return orientationStateAction(index, cameras);
        }),
        _changeSubject.asObservable().map(
            [&cameras](const ProjectSettingsChange& change) { return changeStateAction(change, cameras); }),
    };
    if (!_isHevcVideoSupported) {
        sources.push_back(options_view::selectedIndexValues(_videoFileFormatSegmentedControl).map([](int index) {
            return videoFileFormatStateAction(index);
        }));
    }
    sources.push_back(closingSubject_.asObservable().map([](platform::reactive::Unit) { return closingStateAction(); }));
    _stateObservable = Observable<ComposerStateAction>::merge(std::move(sources));
}

void ProjectSettingsTableViewController::updateLabels(const ComposerState& state)
{
    const auto* type = std::any_cast<ProjectSettingsChangeType>(&state.scratchState);
    if (type == nullptr || !isViewLoaded()) {
        return;
    }
    const model::CompositionDocument& document = state.document;
    switch (*type) {
    case ProjectSettingsChangeType::aspectRatio:
        _aspectRatioLabel->setText(app_settings::shortLabel(app_settings::aspectRatioOption(document.aspectRatio)));
        break;
    case ProjectSettingsChangeType::cameraDevice: {
        const auto camera = cameraFor(document);
        if (!camera) {
            return;
        }
        _cameraDeviceLabel->setText(camera->localizedName());
        updateCameraResolutionCell(document);
        break;
    }
    case ProjectSettingsChangeType::captureType:
        updateCameraResolutionCell(document);
        reloadRowHeights(true);
        break;
    case ProjectSettingsChangeType::gifFrameRate:
        _gifFrameRateLabel->setText(model::label(document.gifFrameRate));
        break;
    case ProjectSettingsChangeType::imageFileFormat:
        _imageFormatLabel->setText(model::label(document.imageFormat.value_or(environment_.settings->imageFormat())));
        break;
    case ProjectSettingsChangeType::videoCameraResolution:
        _cameraResolutionLabel->setText(
            app_settings::shortLabel(app_settings::videoCameraResolutionOption(document.videoCameraResolution)));
        break;
    case ProjectSettingsChangeType::videoFileFormat:
        _videoFormatLabel->setText(
            model::shortLabel(document.videoFileFormat.value_or(environment_.settings->videoFileFormat())));
        break;
    case ProjectSettingsChangeType::filename:
    case ProjectSettingsChangeType::locked:
    case ProjectSettingsChangeType::orientation:
    case ProjectSettingsChangeType::outputResolution:
    case ProjectSettingsChangeType::tags:
    case ProjectSettingsChangeType::title:
        break;
    }
    _outputResolutionLabel->setText(outputText(document));
}

void ProjectSettingsTableViewController::updateCameraResolutionCell(
    const std::optional<model::CompositionDocument>& given)
{
    std::optional<model::CompositionDocument> document = given;
    if (!document && viewModel) {
        document = viewModel->document();
    }
    SettingsTableRow* cell
        = tableView_ ? tableView_->row(cameraResolutionIndexPath.section, cameraResolutionIndexPath.row) : nullptr;
    if (!document || cell == nullptr) {
        return;
    }
    const bool enabled
        = document->captureType == model::CaptureType::video || document->captureType == model::CaptureType::gif;
    cell->setHighlighted(false);
    cell->setAccessory(enabled ? Accessory::disclosureIndicator : Accessory::none);
    cell->setSelectable(enabled);
    _cameraResolutionLabel->setText(enabled ? app_settings::shortLabel(app_settings::videoCameraResolutionOption(
                                                  document->videoCameraResolution))
                                            : QStringLiteral("HD Photo"));
    _cameraResolutionLabel->setEnabled(enabled);
    _cameraResolutionTitleLabel->setEnabled(enabled);
}

int ProjectSettingsTableViewController::rowHeight(IndexPath path) const
{
    if (path == cameraPositionIndexPath || path == cameraDeviceIndexPath) {
        const bool positionShown = project_settings::isFrontThenBack(*environment_.cameras);
        return (path == cameraPositionIndexPath) == positionShown ? SettingsTable::standardRowHeight : 0;
    }
    if (path == videoFileFormatControlIndexPath) {
        return _isHevcVideoSupported ? 0 : SettingsTable::standardRowHeight;
    }
    if (path == videoFormatOptionsIndexPath) {
        return _isHevcVideoSupported ? SettingsTable::standardRowHeight : 0;
    }
    if (path == gifFrameRateIndexPath) {
        return viewModel && viewModel->document().captureType == model::CaptureType::gif
            ? SettingsTable::standardRowHeight
            : 0;
    }
    return SettingsTable::standardRowHeight;
}

void ProjectSettingsTableViewController::reloadRowHeights(bool animated)
{
    if (tableView_) {
        tableView_->reloadHeights([this](int section, int row) { return rowHeight(IndexPath { section, row }); }, {},
            animated ? rowAnimationMilliseconds : 0);
    }
}

bool ProjectSettingsTableViewController::shouldOpen(List list) const
{
    if (list == List::videoCameraResolution) {
        return viewModel && viewModel->document().captureType == model::CaptureType::video;
    }
    return true;
}

std::shared_ptr<options_view::OptionsTableViewController> ProjectSettingsTableViewController::makeOptions(List which)
{
    auto list = std::make_shared<options_view::OptionsTableViewController>();
    if (!viewModel) {
        return list;
    }
    const model::CompositionDocument document = viewModel->document();
    const QPointer<ProjectSettingsTableViewController> weak(this);
    // Title, texts and the current value's row, and a handler sending the chosen value as a change.
    const auto configure = [&]<typename Value>(const QString& title, const std::vector<Value>& values,
                               const QStringList& texts, int selected, ProjectSettingsChangeType type) {
        list->setTitle(title);
        list->options = texts;
        list->selectedIndex = selected;
        list->selectionHandler = [weak, values, type](int row) {
            if (weak && row >= 0 && row < static_cast<int>(values.size())) {
                weak->_changeSubject.onNext(ProjectSettingsChange { type, values[static_cast<std::size_t>(row)] });
            }
        };
    };
    switch (which) {
    case List::aspectRatio: {
        const std::vector<app_settings::AspectRatioOption> values(
            app_settings::allAspectRatioOptions.begin(), app_settings::allAspectRatioOptions.end());
        QStringList texts;
        for (const auto option : values) {
            texts.push_back(app_settings::longLabel(option));
        }
        configure(QStringLiteral("Canvas Aspect Ratio"), values, texts,
            positionOf(values, std::optional(app_settings::aspectRatioOption(document.aspectRatio))),
            ProjectSettingsChangeType::aspectRatio);
        break;
    }
    case List::cameraDevice: {
        const auto camera = cameraFor(document);
        if (!camera) {
            break;
        }
        const auto& values = environment_.cameras->availableCaptureDevices();
        QStringList texts;
        for (const auto& device : values) {
            texts.push_back(device->localizedName());
        }
        configure(QStringLiteral("Camera Devices"), values, texts, positionOf(values, std::optional(camera)),
            ProjectSettingsChangeType::cameraDevice);
        break;
    }
    case List::outputResolution: {
        const auto labels = app_settings::distinctOutputResolutionLabels(
            app_settings::outputResolutionLabels(CompositionDocumentSettings(document), *environment_.cameras));
        QStringList texts;
        int selected = -1;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            texts.push_back(labels[i].longLabel());
            if (labels[i].outputResolution() == document.outputResolution) {
                selected = static_cast<int>(i);
            }
        }
        configure(QStringLiteral("Output Resolution"), labels, texts, selected,
            ProjectSettingsChangeType::outputResolution);
        break;
    }
    case List::videoCameraResolution: {
        const auto camera = cameraFor(document);
        if (!camera) {
            break;
        }
        const auto values = app_settings::supportedVideoCameraResolutionOptions(*camera);
        QStringList texts;
        for (const auto option : values) {
            texts.push_back(app_settings::longLabel(option));
        }
        configure(QStringLiteral("Camera Resolution"), values, texts,
            positionOf(values, std::optional(app_settings::videoCameraResolutionOption(document.videoCameraResolution))),
            ProjectSettingsChangeType::videoCameraResolution);
        break;
    }
    case List::videoFormat: {
        const std::vector<model::VideoFileFormat> values(model::allVideoFileFormats.begin(), model::allVideoFileFormats.end());
        QStringList texts;
        for (const auto format : values) {
            texts.push_back(model::longLabel(format));
        }
        configure(QStringLiteral("Video Format"), values, texts, positionOf(values, document.videoFileFormat),
            ProjectSettingsChangeType::videoFileFormat);
        break;
    }
    }
    return list;
}

void ProjectSettingsTableViewController::selectRow(int section, int row)
{
    const IndexPath path { section, row };
    if (SettingsTableRow* chosen = tableView_->row(section, row)) {
        chosen->setHighlighted(false);
    }
    std::optional<List> list;
    if (path == aspectRatioIndexPath) {
        list = List::aspectRatio;
    } else if (path == cameraDeviceIndexPath) {
        list = List::cameraDevice;
    } else if (path == outputResolutionIndexPath) {
        list = List::outputResolution;
    } else if (path == cameraResolutionIndexPath) {
        list = List::videoCameraResolution;
    } else if (path == videoFormatOptionsIndexPath) {
        list = List::videoFormat;
    } else if (path == imageFormatIndexPath) {
        showImageSettings();
        return;
    }
    if (list && shouldOpen(*list)) {
        push(makeOptions(*list));
    }
}

void ProjectSettingsTableViewController::showImageSettings()
{
    auto panel = std::make_shared<image_settings_view::ImageSettingsViewController>(
        *environment_.settings, environment_.canWriteHEIC);
    if (viewModel) {
        const model::CompositionDocument document = viewModel->document();
        panel->configure(document.imageFormat.value_or(environment_.settings->imageFormat()),
            document.imageQuality.value_or(environment_.settings->imageQuality()));
    }
    push(panel);
    panel->view();
    if (!viewModel || !panel->observable()) {
        return;
    }
    const QPointer<ProjectSettingsTableViewController> weak(this);
    panel->observable()
        ->takeUntil(panel->disappearances())
        .subscribe([weak](const image_settings_view::ImageSettings& settings) {
            if (weak) {
                weak->_changeSubject.onNext(ProjectSettingsChange { ProjectSettingsChangeType::imageFileFormat, settings });
            }
        })
        .disposed(_disposeBag);
}

void ProjectSettingsTableViewController::push(const std::shared_ptr<platform::ui::ViewController>& screen)
{
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(screen, true);
    }
}

void ProjectSettingsTableViewController::viewWillAppear(bool)
{
    options_view::installDoneButton(*this, _disposeBag);
}

void ProjectSettingsTableViewController::viewWillDisappear(bool)
{
    closingSubject_.onNext(platform::reactive::Unit {});
}

void ProjectSettingsTableViewController::done()
{
    dismiss(true);
}

} // namespace project_settings_view
