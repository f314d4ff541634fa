#include <PhotoLibraryViews/PhotoCollectionsTableViewController.hpp>

#include <PhotoLibraryViews/PhotoCollectionsTableViewCell.hpp>

#include <Common/LocalizedString.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace photo_library_views {

using platform::async::MainQueue;
using platform::photos::SmartAlbumSubtype;

namespace {

// The kinds of media listed, in this order.
constexpr std::array mediaKinds { SmartAlbumSubtype::videos, SmartAlbumSubtype::selfPortraits,
    SmartAlbumSubtype::depthEffect, SmartAlbumSubtype::panoramas, SmartAlbumSubtype::timelapses,
    SmartAlbumSubtype::slomoVideos, SmartAlbumSubtype::screenshots, SmartAlbumSubtype::raw };

constexpr int rowRole = Qt::UserRole;
constexpr int sectionRole = Qt::UserRole + 1;

std::size_t slot(PhotoCollectionsTableViewController::Section section)
{
    return static_cast<std::size_t>(section);
}

// The tree of the list: Escape and Alt+Left ask to close, Return and Enter choose the current row.
class CollectionsTree final : public QTreeWidget {
public:
    std::function<void()> didRequestClose;
    std::function<void(QTreeWidgetItem*)> didChoose;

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
};

} // namespace

PhotoCollectionsTableViewController::PhotoCollectionsTableViewController(PhotoLibraryManager& photoLibraryManager,
    platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject, CloseCallback closeCallback)
    : access_(photoLibraryManager.access())
    , _addAssetSubject(std::move(addAssetSubject))
    , _closeCallback(std::move(closeCallback))
    , _imageManager(std::make_shared<platform::photos::CachingImageManager>())
{
    registration_ = access_.library->registerChangeObserver(
        [this, alive = std::weak_ptr<bool>(alive_)](const platform::photos::LibraryChange&) {
            MainQueue::async([this, alive] {
                if (alive.lock()) {
                    reloadCollections();
                }
            });
        });
}

QString PhotoCollectionsTableViewController::titleForHeader(Section section)
{
    switch (section) {
    case Section::media:
        return common::localizedString(QStringLiteral("photoCollectionsMediaTypes"));
    case Section::album:
        return common::localizedString(QStringLiteral("photoCollectionsMyAlbums"));
    case Section::cloud:
        return common::localizedString(QStringLiteral("photoCollectionsSharedAlbums"));
    }
    return {};
}

std::unique_ptr<QWidget> PhotoCollectionsTableViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tree = new CollectionsTree;
    tableView_ = tree;
    layout->addWidget(tree);
    activityIndicator_ = new QProgressBar(view.get());
    activityIndicator_->setRange(0, 0);
    activityIndicator_->setTextVisible(false);
    activityIndicator_->setFixedWidth(120);
    layout->addWidget(activityIndicator_, 0, Qt::AlignCenter);
    tree->didRequestClose = [this] {
        if (isEmbedded()) {
            closeChooser();
        } else {
            dismiss(true);
        }
    };
    tree->didChoose = [this](QTreeWidgetItem* item) {
        if (item->parent() != nullptr) {
            showCollection(static_cast<Section>(item->data(0, sectionRole).toInt()), item->data(0, rowRole).toInt());
        }
    };
    return view;
}

void PhotoCollectionsTableViewController::viewDidLoad()
{
    tableView_->setHeaderHidden(true);
    tableView_->setRootIsDecorated(false);
    tableView_->setIndentation(0);
    tableView_->setFrameShape(QFrame::NoFrame);
    tableView_->setSelectionMode(QAbstractItemView::SingleSelection);
    if (const auto background = platform::ui::namedColor(QStringLiteral("standardBackground"))) {
        QPalette palette = tableView_->palette();
        palette.setColor(QPalette::Base, *background);
        tableView_->setPalette(palette);
    }
    for (const Section section : allSections) {
        auto* header = new QTreeWidgetItem(tableView_, { titleForHeader(section) });
        header->setFlags(Qt::ItemIsEnabled);
        QFont bold = header->font(0);
        bold.setBold(true);
        header->setFont(0, bold);
        header->setHidden(true);
    }
    connect(tableView_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item->parent() != nullptr) {
            showCollection(static_cast<Section>(item->data(0, sectionRole).toInt()), item->data(0, rowRole).toInt());
        }
    });
    reloadCollections([indicator = activityIndicator_] {
        MainQueue::async([indicator] {
            if (indicator) {
                indicator->hide();
            }
        });
    });
}

bool PhotoCollectionsTableViewController::isEmbedded() const
{
    const platform::ui::NavigationController* navigation = navigationController();
    return navigation != nullptr && navigation->parentViewController() != nullptr;
}

void PhotoCollectionsTableViewController::viewWillAppear(bool)
{
    auto* button = new QPushButton;
    button->setFlat(true);
    if (isEmbedded()) {
        button->setText(common::localizedString(QStringLiteral("action.done.button")));
        connect(button, &QPushButton::clicked, this, [this] { closeChooser(); });
        // One recognizer per view, however often the list appears.
        if (!swipeRight_) {
            swipeRight_ = std::make_unique<platform::ui::SwipeGestureRecognizer>();
            swipeRight_->setDirection(platform::ui::SwipeGestureRecognizer::right);
            swipeRight_->attach(view());
            connect(swipeRight_.get(), &platform::ui::GestureRecognizer::action, this,
                [this](platform::ui::GestureState) { closeChooser(); });
        }
    } else {
        button->setText(common::localizedString(QStringLiteral("action.cancel.button")));
        connect(button, &QPushButton::clicked, this, [this] { dismiss(true); });
    }
    if (closeButton_) {
        closeButton_->deleteLater();
    }
    closeButton_ = button;
    setNavigationBarItems({}, { button });
}

PhotoCollectionsTableViewController::Snapshot PhotoCollectionsTableViewController::makeSnapshot(
    platform::photos::FolderPhotoLibrary& library)
{
    Snapshot snapshot;
    // One listing serves every album of the rebuild.
    const std::vector<platform::photos::LibraryItem> listing = library.items();
    const auto add = [&listing](std::vector<PhotoLibraryCollectionInfo>& rows,
                         const platform::photos::AssetCollection& collection) {
        auto result = std::make_shared<const platform::photos::FetchResult>(collection.predicate, listing);
        const int count = result->count();
        if (count >= 1) {
            rows.push_back({ collection, std::move(result), count });
        }
    };
    for (const SmartAlbumSubtype kind : mediaKinds) {
        const auto albums = library.fetchAssetCollections(platform::photos::CollectionType::smartAlbum, kind);
        if (!albums.empty()) {
            add(snapshot[slot(Section::media)], albums.front());
        }
    }
    for (const auto& album : library.fetchAssetCollections(platform::photos::CollectionType::album)) {
        add(snapshot[slot(Section::album)], album);
    }
    // A folder library has no shared albums: that section stays empty.
    return snapshot;
}

void PhotoCollectionsTableViewController::reloadCollections(std::function<void()> completion)
{
    MainQueue::async([library = access_.library, alive = std::weak_ptr<bool>(alive_), this,
                         completion = std::move(completion)] {
        Snapshot snapshot = makeSnapshot(*library);
        if (alive.lock()) {
            apply(std::move(snapshot));
        }
        if (completion) {
            completion();
        }
    });
}

void PhotoCollectionsTableViewController::apply(Snapshot snapshot)
{
    snapshot_ = std::move(snapshot);
    if (!tableView_) {
        return;
    }
    for (const Section section : allSections) {
        QTreeWidgetItem* header = tableView_->topLevelItem(static_cast<int>(section));
        for (QTreeWidgetItem* child : header->takeChildren()) {
            delete child;
        }
        const auto& rows = snapshot_[slot(section)];
        for (std::size_t row = 0; row < rows.size(); ++row) {
            auto* item = new QTreeWidgetItem(header);
            item->setData(0, rowRole, static_cast<int>(row));
            item->setData(0, sectionRole, static_cast<int>(section));
            auto* cell = new PhotoCollectionsTableViewCell;
            cell->configure(rows[row].collection, rows[row].assetsFetchResult, rows[row].assetCount, *_imageManager);
            item->setSizeHint(0, cell->minimumSizeHint().expandedTo(QSize(0, cell->minimumHeight())));
            tableView_->setItemWidget(item, 0, cell);
        }
        // An empty section keeps its place but shows no header.
        header->setHidden(rows.empty());
        header->setExpanded(true);
    }
}

const std::vector<PhotoLibraryCollectionInfo>& PhotoCollectionsTableViewController::items(Section section) const
{
    return snapshot_[slot(section)];
}

PhotoCollectionsTableViewCell* PhotoCollectionsTableViewController::cellAt(Section section, int row) const
{
    if (!tableView_) {
        return nullptr;
    }
    QTreeWidgetItem* header = tableView_->topLevelItem(static_cast<int>(section));
    if (row < 0 || row >= header->childCount()) {
        return nullptr;
    }
    return dynamic_cast<PhotoCollectionsTableViewCell*>(tableView_->itemWidget(header->child(row), 0));
}

bool PhotoCollectionsTableViewController::isActivityIndicatorShown() const
{
    return activityIndicator_ && activityIndicator_->isVisible();
}

void PhotoCollectionsTableViewController::showCollection(Section section, int row)
{
    const auto& rows = snapshot_[slot(section)];
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) {
        return;
    }
    auto grid = std::make_shared<PhotoLibraryCollectionViewController>(
        access_, rows[static_cast<std::size_t>(row)].assetsFetchResult, _addAssetSubject, _closeCallback);
    grid->setTitle(rows[static_cast<std::size_t>(row)].collection.localizedTitle);
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(grid, true);
    }
}

void PhotoCollectionsTableViewController::closeChooser()
{
    if (_closeCallback) {
        _closeCallback().catchError([](std::exception_ptr) {});
    }
}

} // namespace photo_library_views
