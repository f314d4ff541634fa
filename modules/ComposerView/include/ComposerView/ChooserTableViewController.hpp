#pragma once

#include <ComposerView/AppGroupManager.hpp>

#include <AssetInfo/AssetInfo.hpp>
#include <Common/ChooserCloseControl.hpp>
#include <PhotoLibraryViews/PhotoLibraryAccess.hpp>
#include <PhotoLibraryViews/PhotoLibraryManager.hpp>

#include <platform/reactive/Subjects.hpp>
#include <platform/ui/ViewController.hpp>

#include <QMessageBox>
#include <QPointer>
#include <QTreeWidget>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace composer_view {

class ChooserTableViewCell;

using AddAssetSubject = platform::reactive::PublishSubject<asset_info::AssetInfo>;
using common::ChooserCloseCallback;

struct ChooserOption {
    enum class AccessoryType { none, disclosureIndicator };

    QString title;
    QString imageName;
    AccessoryType accessoryType = AccessoryType::none;
    std::function<void()> action;
};

struct ChooserGroup {
    QString title;
    std::vector<ChooserOption> options;
};

// What the add-asset menu reaches outside itself; tests replace the parts.
struct ChooserEnvironment {
    photo_library_views::PhotoLibraryAccess photoLibraryAccess;
    std::function<bool()> hidePropLibrary;
    // None when the shared folder's placeholder picture is missing.
    std::function<std::shared_ptr<AppGroupManager>()> makeAppGroupManager;
    // A resource of the sample projects' bundle by its full name, as a local file.
    std::function<std::optional<QString>(const QString& name)> resourceFile;
    // Asks the user for a file; none when cancelled.
    std::function<std::optional<QString>(QWidget* parent)> chooseDocument;
    // Picked files are copied here before they are read.
    QString temporaryFolder;
    // "Go to Settings" of the permission alert.
    std::function<void()> openPhotoLibrarySettings;
    // The prop library screen (the standard one over the application's prop library); without it the menu
    // offers no prop library.
    std::function<std::shared_ptr<platform::ui::ViewController>(AddAssetSubject, ChooserCloseCallback)>
        makePropLibrary;

    [[nodiscard]] static ChooserEnvironment standard();
    // The application's folder for picked copies.
    [[nodiscard]] static QString standardTemporaryFolder();
};

// The file dialog of the menu's document picker: any one existing file, or none when cancelled.
[[nodiscard]] std::optional<QString> chooseDocumentFile(QWidget* parent);

// The add-asset menu: a grouped table of ways to add a layer. Options publish an asset on the editor's subject
// at once or open a chooser on the menu's navigation stack, which publishes on the same subject. Embedded in
// the editor's side panel (its navigation controller has a parent) or presented on its own; which one is
// decided each time it appears. The groups are built once, at construction.
class ChooserTableViewController final : public platform::ui::ViewController {
public:
    static constexpr int rowHeight = 44;
    static constexpr int sectionHeaderHeight = 52;

    ChooserTableViewController(AddAssetSubject addAssetSubject, bool showsTutorialAssets,
        ChooserCloseCallback closeCallback);
    ChooserTableViewController(AddAssetSubject addAssetSubject, bool showsTutorialAssets,
        ChooserCloseCallback closeCallback, ChooserEnvironment environment);

    [[nodiscard]] const std::vector<ChooserGroup>& optionGroups() const { return optionGroups_; }
    [[nodiscard]] QTreeWidget* tableView() const { return tableView_; }
    [[nodiscard]] ChooserTableViewCell* cellAt(int section, int row) const;
    [[nodiscard]] QRect rectOfRow(int section, int row) const;
    [[nodiscard]] bool shouldCloseAfterSelection() const { return shouldCloseAfterSelection_; }
    [[nodiscard]] const std::shared_ptr<AppGroupManager>& appGroupManager() const { return appGroupManager_; }
    [[nodiscard]] photo_library_views::PhotoLibraryManager* photoLibraryManager() const
    {
        return photoLibraryManager_.get();
    }
    [[nodiscard]] QMessageBox* permissionAlert() const { return permissionAlert_; }
    [[nodiscard]] QPushButton* closeButton() const { return closeControl_.button(); }

    void selectRow(int section, int row);
    // A file the user picked (a copy the menu may remove): publishes what it holds.
    void documentPicked(const QString& path);
    void showPhotosPermissionAlert();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // The alert that a picked file cannot be read as anything the menu adds.
    void showUnreadable(const QString& file);
    void buildOptionGroups(bool showsTutorialAssets);
    void withPhotoLibraryAccess(std::function<void(photo_library_views::PhotoLibraryManager&)> open);
    void show(const std::shared_ptr<platform::ui::ViewController>& chooser);
    void publishThenClose(asset_info::AssetInfo info);
    void closeThenPublish(asset_info::AssetType type);
    void presentDocumentPicker();
    void showTutorialAssets();

    ChooserEnvironment environment_;
    AddAssetSubject addAssetSubject_;
    ChooserCloseCallback closeCallback_;
    std::unique_ptr<photo_library_views::PhotoLibraryManager> photoLibraryManager_;
    std::shared_ptr<AppGroupManager> appGroupManager_;
    std::vector<ChooserGroup> optionGroups_;
    bool shouldCloseAfterSelection_ = false;
    common::ChooserCloseControl closeControl_;
    QPointer<QTreeWidget> tableView_;
    QPointer<QMessageBox> permissionAlert_;
    // Held weakly by the options and by work that finishes after the menu may be gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace composer_view
