#pragma once

#include <AppSettingsView/AppSettingsEnvironment.hpp>

#include <OptionsView/SettingsTable.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/SegmentedControl.hpp>
#include <platform/ui/Switch.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <memory>

namespace options_view {
class OptionsTableViewController;
}

namespace app_settings_view {

// The application's settings: export formats, editor switches, pathing, the version, the what's-new book and
// the way to the settings of new projects. Every change is written at once.
class AppSettingsTableViewController final : public platform::ui::ViewController {
    Q_OBJECT

public:
    // Sections of the table.
    enum Section { headerSection = 0, exportSection = 1, editorSection = 2, whatsNewSection = 3, newProjectsSection = 4 };
    // Rows of the export section.
    enum ExportRow { imageFormatRow = 0, videoFormatControlRow = 1, videoFormatOptionsRow = 2 };
    // Rows of the editor section.
    enum EditorRow { advancedDrawingToolsRow = 0, chromaRow = 1, personMaskingRow = 2, pathingRow = 3 };

    static constexpr int collapsedHeaderHeight = 180;
    static constexpr int expandedHeaderHeight = 400;

    // Presents the screen in its own navigation stack as a form sheet.
    static void present(platform::ui::ViewController& from);
    static void present(platform::ui::ViewController& from, AppSettingsEnvironment environment);

    explicit AppSettingsTableViewController(AppSettingsEnvironment environment);

    // What the section's row heights and header heights are now (0: hidden).
    [[nodiscard]] int rowHeight(int section, int row) const;
    [[nodiscard]] int sectionHeaderHeight(int section) const;
    // What a click or Return on the row does.
    void selectRow(int section, int row);
    void done();

    [[nodiscard]] bool isHeaderExpanded() const { return _isHeaderExpanded; }
    [[nodiscard]] options_view::SettingsTable* tableView() const { return tableView_; }
    [[nodiscard]] platform::ui::Label* versionLabel() const { return _versionLabel; }
    [[nodiscard]] QWidget* expandView() const { return _expandView; }
    [[nodiscard]] platform::ui::SegmentedControl* videoFileFormatSegmentedControl() const
    {
        return _videoFileFormatSegmentedControl;
    }
    [[nodiscard]] platform::ui::Label* videoFormatLabel() const { return _videoFormatLabel; }
    [[nodiscard]] platform::ui::Label* imageFormatLabel() const { return _imageFormatLabel; }
    [[nodiscard]] platform::ui::Switch* advancedDrawingToolsSwitch() const { return _advancedDrawingToolsSwitch; }
    [[nodiscard]] platform::ui::Switch* chromaEnabledByDefaultSwitch() const { return _chromaEnabledByDefaultSwitch; }
    [[nodiscard]] platform::ui::Switch* personMaskingForVideoSwitch() const { return _personMaskingForVideoSwitch; }
    [[nodiscard]] platform::ui::Label* pathingPermissionLabel() const { return _pathingPermissionLabel; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void buildHeader(options_view::SettingsTableRow* row);
    void bindVideoFileFormat();
    void bindSwitches();
    void applyRowHeights(bool animated);
    void toggleHeader();
    void showVideoFormatOptions();
    void showPathingOptions();
    void push(const std::shared_ptr<platform::ui::ViewController>& screen);

    AppSettingsEnvironment environment_;
    QPointer<options_view::SettingsTable> tableView_;
    QPointer<platform::ui::Label> _versionLabel;
    QPointer<QWidget> _expandView;
    // What the expanded header adds.
    QPointer<QWidget> aboutView_;
    QPointer<platform::ui::SegmentedControl> _videoFileFormatSegmentedControl;
    QPointer<platform::ui::Label> _videoFormatLabel;
    QPointer<platform::ui::Label> _imageFormatLabel;
    QPointer<platform::ui::Switch> _advancedDrawingToolsSwitch;
    QPointer<platform::ui::Switch> _chromaEnabledByDefaultSwitch;
    QPointer<platform::ui::Label> _pathingPermissionLabel;
    QPointer<platform::ui::Switch> _personMaskingForVideoSwitch;
    bool _isHeaderExpanded = false;
    bool _isHevcVideoSupported = false;
    platform::reactive::DisposeBag _disposeBag;
};

} // namespace app_settings_view
