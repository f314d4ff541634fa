#include <ComposerView/ChooserTableViewController.hpp>

#include <ComposerView/AddFailureAlert.hpp>
#include <ComposerView/AppGroupCollectionViewController.hpp>
#include <ComposerView/ChooserTableViewCell.hpp>
#include <ComposerView/PickedDocument.hpp>

#include <Common/Alert.hpp>
#include <Common/LocalizedString.hpp>
#include <PhotoLibraryViews/PhotoCollectionsTableViewController.hpp>
#include <PhotoLibraryViews/PhotoLibraryCollectionViewController.hpp>
#include <ResourceChooserFeature/ResourceChooserCollectionViewController.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>

namespace composer_view {

using asset_info::AssetInfo;
using asset_info::AssetType;
using common::PhotoLibraryAuthorizationStatus;
using platform::async::MainQueue;

namespace {

constexpr int sectionRole = Qt::UserRole;
constexpr int rowRole = Qt::UserRole + 1;

// Return and Enter choose the current row; Escape and Alt+Left ask to close.
class ChooserTree final : public QTreeWidget {
public:
    std::function<void(QTreeWidgetItem*)> didChoose;
    std::function<void()> didRequestClose;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool close = event->key() == Qt::Key_Escape
            || (event->key() == Qt::Key_Left && event->modifiers().testFlag(Qt::AltModifier));
        if (close && didRequestClose) {
            didRequestClose();
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() && didChoose) {
            didChoose(currentItem());
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }

public:
    // The named background follows the appearance.
    void applyBackground()
    {
        const std::optional<QColor> background = platform::ui::namedColor(QStringLiteral("standardBackground"));
        if (!background || applying_) {
            return;
        }
        applying_ = true;
        QPalette colors = palette();
        colors.setColor(QPalette::Base, *background);
        colors.setColor(QPalette::Window, *background);
        setPalette(colors);
        applying_ = false;
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QTreeWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
            applyBackground();
        }
    }

private:
    bool applying_ = false;
};

} // namespace

ChooserTableViewController::ChooserTableViewController(
    AddAssetSubject addAssetSubject, bool showsTutorialAssets, ChooserCloseCallback closeCallback)
    : ChooserTableViewController(std::move(addAssetSubject), showsTutorialAssets, std::move(closeCallback),
        ChooserEnvironment::standard())
{
}

ChooserTableViewController::ChooserTableViewController(AddAssetSubject addAssetSubject, bool showsTutorialAssets,
    ChooserCloseCallback closeCallback, ChooserEnvironment environment)
    : environment_(std::move(environment))
    , addAssetSubject_(std::move(addAssetSubject))
    , closeCallback_(std::move(closeCallback))
    , closeControl_(closeCallback_)
{
    if (environment_.photoLibraryAccess.isAuthorized()) {
        photoLibraryManager_ = std::make_unique<photo_library_views::PhotoLibraryManager>(environment_.photoLibraryAccess);
    }
    if (environment_.makeAppGroupManager) {
        appGroupManager_ = environment_.makeAppGroupManager();
    }
    buildOptionGroups(showsTutorialAssets);
}

void ChooserTableViewController::buildOptionGroups(bool showsTutorialAssets)
{
    using Accessory = ChooserOption::AccessoryType;
    const auto guarded = [alive = std::weak_ptr<bool>(alive_)](std::function<void()> action) {
        return [alive, action = std::move(action)] {
            if (alive.lock()) {
                action();
            }
        };
    };
    if (showsTutorialAssets) {
        optionGroups_.push_back({ QStringLiteral("TUTORIAL"),
            { { QStringLiteral("Tutorial Assets"), QStringLiteral("img_chooser_onboarding"),
                Accessory::disclosureIndicator, guarded([this] { showTutorialAssets(); }) } } });
    }
    optionGroups_.push_back({ QStringLiteral("CAMERA"),
        { { QStringLiteral("Add the Camera"), QStringLiteral("img_chooser_camera"), Accessory::none,
            guarded([this] { publishThenClose(AssetInfo { AssetType::camera, {} }); }) } } });
    const auto openGrid = [this](platform::photos::FetchResultPtr (photo_library_views::PhotoLibraryManager::*list)()) {
        withPhotoLibraryAccess([this, list](photo_library_views::PhotoLibraryManager& manager) {
            show(std::make_shared<photo_library_views::PhotoLibraryCollectionViewController>(
                manager.access(), (manager.*list)(), addAssetSubject_, closeCallback_));
        });
    };
    optionGroups_.push_back({ QStringLiteral("PHOTOS & VIDEOS"),
        { { QStringLiteral("Photos"), QStringLiteral("img_chooser_photos"), Accessory::disclosureIndicator,
              guarded([openGrid] { openGrid(&photo_library_views::PhotoLibraryManager::photosFetchResult); }) },
            { QStringLiteral("Videos"), QStringLiteral("img_chooser_videos"), Accessory::disclosureIndicator,
                guarded([openGrid] { openGrid(&photo_library_views::PhotoLibraryManager::videosFetchResult); }) },
            { QStringLiteral("Favorites"), QStringLiteral("img_chooser_favorites"), Accessory::disclosureIndicator,
                guarded(
                    [openGrid] { openGrid(&photo_library_views::PhotoLibraryManager::favoritesFetchResult); }) },
            { QStringLiteral("Albums"), QStringLiteral("img_chooser_albums"), Accessory::disclosureIndicator,
                guarded([this] {
                    withPhotoLibraryAccess([this](photo_library_views::PhotoLibraryManager& manager) {
                        show(std::make_shared<photo_library_views::PhotoCollectionsTableViewController>(
                            manager, addAssetSubject_, closeCallback_));
                    });
                }) } } });
    optionGroups_.push_back({ QStringLiteral("TEXT"),
        { { QStringLiteral("Add a New Text Element"), QStringLiteral("img_chooser_text"), Accessory::none,
            guarded([this] { closeThenPublish(AssetType::text); }) } } });
    ChooserGroup fennic { QStringLiteral("FENNIC"),
        { { QStringLiteral("Create a New Animation"), QStringLiteral("img_chooser_animate"), Accessory::none,
            guarded([this] { closeThenPublish(AssetType::drawingSequence); }) } } };
    const bool hidePropLibrary = environment_.hidePropLibrary && environment_.hidePropLibrary();
    if (!hidePropLibrary && environment_.makePropLibrary) {
        fennic.options.push_back({ QStringLiteral("Open the Prop Library"), QStringLiteral("img_chooser_plumo_line"),
            Accessory::disclosureIndicator,
            guarded([this] { show(environment_.makePropLibrary(addAssetSubject_, closeCallback_)); }) });
    }
    if (appGroupManager_ && !appGroupManager_->isEmpty()) {
        fennic.options.push_back({ QStringLiteral("Open the Plumo Folder"),
            QStringLiteral("img_chooser_plumo_folder"), Accessory::disclosureIndicator, guarded([this] {
                show(std::make_shared<AppGroupCollectionViewController>(
                    appGroupManager_, addAssetSubject_, closeCallback_));
            }) });
    }
    optionGroups_.push_back(std::move(fennic));
    optionGroups_.push_back({ QStringLiteral("CLOUD"),
        { { QStringLiteral("Open the Document Picker"), QStringLiteral("img_chooser_cloud"), Accessory::none,
            guarded([this] { presentDocumentPicker(); }) } } });
}

std::unique_ptr<QWidget> ChooserTableViewController::loadView()
{
    auto tree = std::make_unique<ChooserTree>();
    tree->didChoose = [this](QTreeWidgetItem* item) {
        if (item->parent() != nullptr) {
            selectRow(item->data(0, sectionRole).toInt(), item->data(0, rowRole).toInt());
        }
    };
    tree->didRequestClose = [this] { closeControl_.closeFromKeys(*this); };
    tableView_ = tree.get();
    return tree;
}

void ChooserTableViewController::viewDidLoad()
{
    tableView_->setHeaderHidden(true);
    tableView_->setRootIsDecorated(false);
    tableView_->setIndentation(0);
    tableView_->setFrameShape(QFrame::NoFrame);
    tableView_->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView_->setItemsExpandable(false);
    static_cast<ChooserTree*>(tableView_.data())->applyBackground();
    for (std::size_t section = 0; section < optionGroups_.size(); ++section) {
        const ChooserGroup& group = optionGroups_[section];
        auto* header = new QTreeWidgetItem(tableView_, { group.title });
        header->setFlags(Qt::ItemIsEnabled);
        header->setSizeHint(0, QSize(0, sectionHeaderHeight));
        header->setTextAlignment(0, Qt::AlignLeft | Qt::AlignBottom);
        for (std::size_t row = 0; row < group.options.size(); ++row) {
            const ChooserOption& option = group.options[row];
            auto* item = new QTreeWidgetItem(header);
            item->setData(0, sectionRole, static_cast<int>(section));
            item->setData(0, rowRole, static_cast<int>(row));
            item->setSizeHint(0, QSize(0, rowHeight));
            auto* cell = new ChooserTableViewCell;
            cell->setObjectName(ChooserTableViewCell::reuseIdentifier);
            cell->imageView()->setPixmap(QPixmap::fromImage(platform::ui::namedImage(option.imageName)));
            cell->setTitle(option.title);
            cell->setShowsDisclosureIndicator(option.accessoryType == ChooserOption::AccessoryType::disclosureIndicator);
            tableView_->setItemWidget(item, 0, cell);
        }
        header->setExpanded(true);
    }
    connect(tableView_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item->parent() != nullptr) {
            selectRow(item->data(0, sectionRole).toInt(), item->data(0, rowRole).toInt());
        }
    });
}

void ChooserTableViewController::viewWillAppear(bool)
{
    if (closeControl_.install(*this) == common::ChooserCloseControl::Setting::presented) {
        shouldCloseAfterSelection_ = true;
    }
}

ChooserTableViewCell* ChooserTableViewController::cellAt(int section, int row) const
{
    if (!tableView_ || section < 0 || section >= tableView_->topLevelItemCount()) {
        return nullptr;
    }
    QTreeWidgetItem* header = tableView_->topLevelItem(section);
    if (row < 0 || row >= header->childCount()) {
        return nullptr;
    }
    return dynamic_cast<ChooserTableViewCell*>(tableView_->itemWidget(header->child(row), 0));
}

QRect ChooserTableViewController::rectOfRow(int section, int row) const
{
    if (!tableView_ || section < 0 || section >= tableView_->topLevelItemCount()
        || row >= tableView_->topLevelItem(section)->childCount()) {
        return {};
    }
    QTreeWidgetItem* item = row < 0 ? tableView_->topLevelItem(section) : tableView_->topLevelItem(section)->child(row);
    return tableView_->visualItemRect(item);
}

void ChooserTableViewController::selectRow(int section, int row)
{
    if (section < 0 || static_cast<std::size_t>(section) >= optionGroups_.size() || row < 0
        || static_cast<std::size_t>(row) >= optionGroups_[static_cast<std::size_t>(section)].options.size()) {
        return;
    }
    // The action may replace the table's contents or end the menu, so it runs on a copy.
    const std::function<void()> action
        = optionGroups_[static_cast<std::size_t>(section)].options[static_cast<std::size_t>(row)].action;
    if (action) {
        action();
    }
    if (tableView_) {
        tableView_->clearSelection();
    }
}

void ChooserTableViewController::withPhotoLibraryAccess(
    std::function<void(photo_library_views::PhotoLibraryManager&)> open)
{
    const auto granted = [this, alive = std::weak_ptr<bool>(alive_), open = std::move(open)](bool isGranted) {
        if (!alive.lock()) {
            return;
        }
        if (!isGranted) {
            showPhotosPermissionAlert();
            return;
        }
        if (!photoLibraryManager_) {
            photoLibraryManager_
                = std::make_unique<photo_library_views::PhotoLibraryManager>(environment_.photoLibraryAccess);
        }
        open(*photoLibraryManager_);
    };
    const auto& authorizer = environment_.photoLibraryAccess.authorizer;
    const PhotoLibraryAuthorizationStatus status
        = authorizer ? authorizer->authorizationStatus() : PhotoLibraryAuthorizationStatus::restricted;
    if (status == PhotoLibraryAuthorizationStatus::authorized) {
        granted(true);
    } else if (status == PhotoLibraryAuthorizationStatus::notDetermined) {
        std::const_pointer_cast<common::PhotoLibraryAuthorizer>(authorizer)->requestAuthorization(
            [granted](PhotoLibraryAuthorizationStatus answer) {
                MainQueue::async([granted, answer] { granted(answer == PhotoLibraryAuthorizationStatus::authorized); });
            });
    } else {
        // Denied or restricted: the answer is known, nobody is asked again.
        granted(false);
    }
}

void ChooserTableViewController::show(const std::shared_ptr<platform::ui::ViewController>& chooser)
{
    if (chooser == nullptr) {
        return;
    }
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(chooser, true);
    }
}

void ChooserTableViewController::publishThenClose(AssetInfo info)
{
    addAssetSubject_.onNext(info);
    if (shouldCloseAfterSelection_) {
        dismiss(true);
    }
}

void ChooserTableViewController::closeThenPublish(AssetType type)
{
    auto publish = [subject = addAssetSubject_, type]() mutable { subject.onNext(AssetInfo { type, {} }); };
    if (shouldCloseAfterSelection_) {
        dismiss(true, publish);
    } else if (closeCallback_) {
        closeCallback_()
            .then([publish]() mutable { publish(); })
            .catchError([](std::exception_ptr) {});
    }
}

void ChooserTableViewController::presentDocumentPicker()
{
    if (!environment_.chooseDocument) {
        return;
    }
    const std::optional<QString> chosen = environment_.chooseDocument(view());
    if (!chosen || QFileInfo(*chosen).fileName().isEmpty()) {
        return;
    }
    if (!publishPickedFile(*chosen, environment_.temporaryFolder, addAssetSubject_)) {
        showUnreadable(*chosen);
    } else if (shouldCloseAfterSelection_) {
        dismiss(true);
    }
}

void ChooserTableViewController::documentPicked(const QString& path)
{
    if (!publishPickedCopy(path, addAssetSubject_)) {
        showUnreadable(path);
    } else if (shouldCloseAfterSelection_) {
        dismiss(true);
    }
}

void ChooserTableViewController::showUnreadable(const QString& file)
{
    std::unique_ptr<QMessageBox> alert = unreadableFileAlert(file);
    alert->setParent(view()->window(), alert->windowFlags());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert.release()->open();
}

void ChooserTableViewController::showPhotosPermissionAlert()
{
    if (permissionAlert_) {
        permissionAlert_->close();
    }
    auto* alert = new QMessageBox(view()->window());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    const QString title = common::localizedString(QStringLiteral("privacy.permission-denied.title"));
    alert->setWindowTitle(title);
    alert->setText(title);
    alert->setInformativeText(common::localizedString(QStringLiteral("privacy.photos-permission-failure.message")));
    common::fitAlertToTitle(*alert);
    QPushButton* settings = alert->addButton(
        common::localizedString(QStringLiteral("privacy.go-to-settings.button")), QMessageBox::AcceptRole);
    alert->addButton(common::localizedString(QStringLiteral("action.cancel.button")), QMessageBox::RejectRole);
    alert->setDefaultButton(settings);
    connect(settings, &QPushButton::clicked, this, [this] {
        if (environment_.openPhotoLibrarySettings) {
            environment_.openPhotoLibrarySettings();
        }
    });
    permissionAlert_ = alert;
    alert->open();
}

void ChooserTableViewController::showTutorialAssets()
{
    std::vector<QString> files;
    for (const QString& name : { QStringLiteral("onboarding_image.jpg"), QStringLiteral("onboarding_video.mov") }) {
        if (environment_.resourceFile) {
            if (const std::optional<QString> file = environment_.resourceFile(name)) {
                files.push_back(*file);
            }
        }
    }
    show(std::make_shared<resource_chooser_feature::ResourceChooserCollectionViewController>(
        std::move(files), addAssetSubject_, closeCallback_));
}

} // namespace composer_view
