#include <ContentPacks/ContentIndexTableViewController.hpp>

#include <ContentPacks/ContentIndexTableViewCell.hpp>
#include <ContentPacks/ContentPackViewController.hpp>

#include <platform/ui/NavigationController.hpp>

#include <QKeyEvent>
#include <QListWidget>

namespace content_packs {

ContentIndexTableViewController::ContentIndexTableViewController(
    platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject,
    std::shared_ptr<ContentManager> contentManager)
    : _addAssetSubject(std::move(addAssetSubject))
    , _contentManager(std::move(contentManager))
{
}

std::unique_ptr<QWidget> ContentIndexTableViewController::loadView()
{
    auto list = std::make_unique<QListWidget>();
    tableView_ = list.get();
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(list.get(), &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { selectRow(tableView_->row(item)); });
    connect(list.get(), &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { selectRow(tableView_->row(item)); });
    reloadRows();
    return list;
}

void ContentIndexTableViewController::viewWillAppear(bool)
{
    reloadRows();
    _contentManager->setDelegate(
        std::static_pointer_cast<ContentIndexTableViewController>(shared_from_this()));
}

void ContentIndexTableViewController::viewWillDisappear(bool)
{
    _contentManager->setDelegate({});
}

void ContentIndexTableViewController::insertRow(int row)
{
    const Content& content = _contentManager->contents().at(static_cast<std::size_t>(row));
    auto* item = new QListWidgetItem;
    tableView_->insertItem(row, item);
    auto* cell = new ContentIndexTableViewCell;
    cell->setDesc(content.description);
    cell->setTitle(content.title);
    cell->setImage(content.imageUrl ? readBoundedImage(*content.imageUrl) : std::nullopt);
    item->setSizeHint(cell->sizeHint().expandedTo(QSize(0, ContentIndexTableViewCell::imageSide + 40)));
    tableView_->setItemWidget(item, cell);
}

void ContentIndexTableViewController::reloadRows()
{
    if (!tableView_) {
        return;
    }
    tableView_->clear();
    for (int row = 0; row < static_cast<int>(_contentManager->contents().size()); ++row) {
        insertRow(row);
    }
}

void ContentIndexTableViewController::contentsAppended(const std::vector<int>& rows)
{
    if (!tableView_) {
        return;
    }
    for (const int row : rows) {
        insertRow(row);
    }
}

ContentIndexTableViewCell* ContentIndexTableViewController::cellAt(int row) const
{
    if (!tableView_ || row < 0 || row >= tableView_->count()) {
        return nullptr;
    }
    return dynamic_cast<ContentIndexTableViewCell*>(tableView_->itemWidget(tableView_->item(row)));
}

void ContentIndexTableViewController::selectRow(int row)
{
    const auto& contents = _contentManager->contents();
    if (row < 0 || static_cast<std::size_t>(row) >= contents.size()) {
        return;
    }
    tableView_->clearSelection();
    auto page = std::make_shared<ContentPackViewController>(
        _addAssetSubject, contents[static_cast<std::size_t>(row)].contentId);
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(page, true);
    }
}

} // namespace content_packs
