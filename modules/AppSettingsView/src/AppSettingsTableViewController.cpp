#include <AppSettingsView/AppSettingsTableViewController.hpp>

#include <AppSettingsView/AppProjectSettingsTableViewController.hpp>
#include <AppSettingsView/SettingsTexts.hpp>

#include <AppSettings/AppSettings.hpp>
#include <ImageSettingsView/ImageSettingsViewController.hpp>
#include <OptionsView/ControlValues.hpp>
#include <OptionsView/DoneButton.hpp>
#include <OptionsView/OptionsTableViewController.hpp>
#include <OptionsView/SettingsRows.hpp>

#include <platform/ui/NavigationController.hpp>

#include <QLabel>
#include <QVBoxLayout>

namespace app_settings_view {

namespace {

using options_view::Accessory;
using options_view::SettingsTable;
using options_view::SettingsTableRow;

constexpr int headerAnimationMilliseconds = 300;

} // namespace

void AppSettingsTableViewController::present(platform::ui::ViewController& from)
{
    present(from, AppSettingsEnvironment::standard());
}

void AppSettingsTableViewController::present(platform::ui::ViewController& from, AppSettingsEnvironment environment)
{
    auto screen = std::make_shared<AppSettingsTableViewController>(std::move(environment));
    auto navigation = std::make_shared<platform::ui::NavigationController>(screen);
    navigation->setModalPresentationStyle(platform::ui::PresentationStyle::formSheet);
    navigation->setPreferredContentSize(QSize(540, 620));
    from.present(navigation, true);
}

AppSettingsTableViewController::AppSettingsTableViewController(AppSettingsEnvironment environment)
    : environment_(std::move(environment))
{
    setTitle(QStringLiteral("Settings"));
}

std::unique_ptr<QWidget> AppSettingsTableViewController::loadView()
{
    auto table = std::make_unique<SettingsTable>();
    tableView_ = table.get();

    const int header = table->addSection({}, 0);
    buildHeader(table->addRow(header, collapsedHeaderHeight));

    const int exportSection = table->addSection(QStringLiteral("Export"));
    _imageFormatLabel = options_view::makeDisclosureRow(table->addRow(exportSection), QStringLiteral("Image Format"));
    SettingsTableRow* formatControlRow = table->addRow(exportSection);
    formatControlRow->addTitle(QStringLiteral("Video Format"));
    formatControlRow->setSelectable(false);
    _videoFileFormatSegmentedControl = new platform::ui::SegmentedControl;
    _videoFileFormatSegmentedControl->insertSegment(QStringLiteral("MOV"), 0);
    _videoFileFormatSegmentedControl->insertSegment(QStringLiteral("MP4"), 1);
    formatControlRow->addTrailing(_videoFileFormatSegmentedControl);
    _videoFormatLabel = options_view::makeDisclosureRow(table->addRow(exportSection), QStringLiteral("Video Format"));

    const int editor = table->addSection(QStringLiteral("Editor"));
    _advancedDrawingToolsSwitch = options_view::makeSwitchRow(table->addRow(editor), QStringLiteral("Advanced Drawing Tools"));
    _chromaEnabledByDefaultSwitch = options_view::makeSwitchRow(table->addRow(editor), QStringLiteral("Chroma Key on New Layers"));
    _personMaskingForVideoSwitch = options_view::makeSwitchRow(table->addRow(editor), QStringLiteral("Person Masking for Video"));
    _pathingPermissionLabel = options_view::makeDisclosureRow(table->addRow(editor), QStringLiteral("Motion Paths"));

    const int whatsNew = table->addSection(QStringLiteral("Help"));
    table->addRow(whatsNew)->addTitle(QStringLiteral("What's New"));
    table->row(whatsNew, 0)->setAccessory(Accessory::disclosureIndicator);

    const int newProjects = table->addSection(QStringLiteral("New Projects"));
    options_view::makeDisclosureRow(table->addRow(newProjects), QStringLiteral("Default Project Settings"));

    connect(table.get(), &SettingsTable::rowChosen, this, &AppSettingsTableViewController::selectRow);
    return table;
}

void AppSettingsTableViewController::buildHeader(SettingsTableRow* row)
{
    row->setAccessory(Accessory::none);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* name = new QLabel(QStringLiteral("plumo3"));
    QFont large = name->font();
    large.setPointSizeF(large.pointSizeF() * 2.2);
    large.setBold(true);
    name->setFont(large);
    column->addWidget(name, 0, Qt::AlignHCenter);
    _versionLabel = new platform::ui::Label;
    _versionLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(_versionLabel);
    auto* more = new QLabel(QStringLiteral("More ▾"));
    more->setForegroundRole(QPalette::Highlight);
    _expandView = more;
    column->addWidget(more, 0, Qt::AlignHCenter);
    auto* about = new QLabel(QStringLiteral(
        "Chroma-key video compositing: camera, video, pictures, text and drawings in layers, keyed, masked and moved "
        "over time, exported as movies, GIFs and stills.\n\nKeyboard: Escape closes the settings, the arrows and "
        "Return choose a row, Space flips a switch, Tab moves between the controls and Alt+Left leaves a list."));
    about->setWordWrap(true);
    about->setAlignment(Qt::AlignHCenter);
    about->hide();
    aboutView_ = about;
    column->addWidget(about);
    column->addStretch(1);
    row->contentLayout()->addLayout(column, 1);
}

void AppSettingsTableViewController::viewDidLoad()
{
    app_settings::AppSettings& settings = *environment_.settings;
    _versionLabel->setText(versionText(environment_.version, environment_.build));

    _isHevcVideoSupported = environment_.isHEVCExportAvailable;
    if (_isHevcVideoSupported) {
        _videoFormatLabel->setText(videoFormatRowText(settings.videoFileFormat()));
    } else {
        bindVideoFileFormat();
    }
    _advancedDrawingToolsSwitch->setChecked(settings.advancedDrawingToolsEnabled());
    _chromaEnabledByDefaultSwitch->setChecked(settings.isChromaEnabledByDefault());
    _personMaskingForVideoSwitch->setChecked(settings.isPersonMaskingForVideoEnabled());
    _pathingPermissionLabel->setText(pathingRowText(settings.pathingPermission()));
    bindSwitches();
    applyRowHeights(false);
}

void AppSettingsTableViewController::bindVideoFileFormat()
{
    app_settings::AppSettings& settings = *environment_.settings;
    const model::VideoFileFormat stored = settings.videoFileFormat();
    if (stored != model::VideoFileFormat::mov && stored != model::VideoFileFormat::mp4) {
        settings.setVideoFileFormat(model::VideoFileFormat::mov);
    }
    _videoFileFormatSegmentedControl->setSelectedIndex(static_cast<int>(model::index(settings.videoFileFormat())));
    options_view::selectedIndexValues(_videoFileFormatSegmentedControl)
        .subscribe([&settings](int index) {
            if (const auto format = model::videoFileFormatFromIndex(index)) {
                settings.setVideoFileFormat(*format);
            }
        })
        .disposed(_disposeBag);
}

void AppSettingsTableViewController::bindSwitches()
{
    app_settings::AppSettings& settings = *environment_.settings;
    options_view::switchValues(_advancedDrawingToolsSwitch)
        .subscribe([&settings](bool on) { settings.setAdvancedDrawingToolsEnabled(on); })
        .disposed(_disposeBag);
    options_view::switchValues(_chromaEnabledByDefaultSwitch)
        .subscribe([&settings](bool on) { settings.setChromaEnabledByDefault(on); })
        .disposed(_disposeBag);
    options_view::switchValues(_personMaskingForVideoSwitch)
        .subscribe([&settings](bool on) { settings.setPersonMaskingForVideoEnabled(on); })
        .disposed(_disposeBag);
}

void AppSettingsTableViewController::viewWillAppear(bool)
{
    _imageFormatLabel->setText(model::label(environment_.settings->imageFormat()));
    options_view::installDoneButton(*this, _disposeBag);
}

int AppSettingsTableViewController::rowHeight(int section, int row) const
{
    if (section == headerSection) {
        return _isHeaderExpanded ? expandedHeaderHeight : collapsedHeaderHeight;
    }
    if (section == exportSection && row == videoFormatControlRow) {
        return _isHevcVideoSupported ? 0 : SettingsTable::standardRowHeight;
    }
    if (section == exportSection && row == videoFormatOptionsRow) {
        return _isHevcVideoSupported ? SettingsTable::standardRowHeight : 0;
    }
    return SettingsTable::standardRowHeight;
}

int AppSettingsTableViewController::sectionHeaderHeight(int section) const
{
    return section == headerSection ? 0 : SettingsTable::standardHeaderHeight;
}

void AppSettingsTableViewController::applyRowHeights(bool animated)
{
    const QPointer<AppSettingsTableViewController> weak(this);
    tableView_->reloadHeights([this](int section, int row) { return rowHeight(section, row); },
        [weak] {
            if (weak && !weak->_isHeaderExpanded) {
                weak->aboutView_->hide();
                weak->_expandView->show();
            }
        },
        animated ? headerAnimationMilliseconds : 0);
}

void AppSettingsTableViewController::toggleHeader()
{
    _isHeaderExpanded = !_isHeaderExpanded;
    if (_isHeaderExpanded) {
        _expandView->hide();
        aboutView_->show();
    }
    applyRowHeights(true);
}

void AppSettingsTableViewController::selectRow(int section, int row)
{
    if (SettingsTableRow* chosen = tableView_->row(section, row)) {
        chosen->setHighlighted(false);
    }
    switch (section) {
    case headerSection:
        toggleHeader();
        break;
    case exportSection:
        if (row == imageFormatRow) {
            push(std::make_shared<image_settings_view::ImageSettingsViewController>(
                *environment_.settings, environment_.canWriteHEIC));
        } else if (row == videoFormatOptionsRow) {
            showVideoFormatOptions();
        }
        break;
    case editorSection:
        if (row == pathingRow) {
            showPathingOptions();
        }
        break;
    case whatsNewSection:
        if (auto book = environment_.whatsNew ? environment_.whatsNew() : nullptr) {
            push(book);
        }
        break;
    case newProjectsSection:
        push(std::make_shared<AppProjectSettingsTableViewController>(environment_));
        break;
    default:
        break;
    }
}

void AppSettingsTableViewController::push(const std::shared_ptr<platform::ui::ViewController>& screen)
{
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(screen, true);
    }
}

void AppSettingsTableViewController::showVideoFormatOptions()
{
    auto list = std::make_shared<options_view::OptionsTableViewController>();
    list->setTitle(QStringLiteral("Video Format"));
    for (const model::VideoFileFormat format : model::allVideoFileFormats) {
        list->options.push_back(videoFormatOptionText(format));
    }
    list->selectedIndex = static_cast<int>(model::index(environment_.settings->videoFileFormat()));
    const QPointer<AppSettingsTableViewController> weak(this);
    list->selectionHandler = [weak](int row) {
        const auto format = model::videoFileFormatFromIndex(row);
        if (!weak || !format) {
            return;
        }
        weak->environment_.settings->setVideoFileFormat(*format);
        weak->_videoFormatLabel->setText(videoFormatRowText(*format));
    };
    push(list);
}

void AppSettingsTableViewController::showPathingOptions()
{
    auto list = std::make_shared<options_view::OptionsTableViewController>();
    list->setTitle(QStringLiteral("Pathing Options"));
    for (const model::PathingPermission permission : model::allPathingPermissions) {
        list->options.push_back(pathingOptionText(permission));
    }
    list->selectedIndex = static_cast<int>(model::index(environment_.settings->pathingPermission()));
    const QPointer<AppSettingsTableViewController> weak(this);
    list->selectionHandler = [weak](int row) {
        const auto permission = model::pathingPermissionFromIndex(row);
        if (!weak || !permission) {
            return;
        }
        weak->environment_.settings->setPathingPermission(*permission);
        weak->_pathingPermissionLabel->setText(pathingRowText(*permission));
    };
    push(list);
}

void AppSettingsTableViewController::done()
{
    dismiss(true);
}

} // namespace app_settings_view
