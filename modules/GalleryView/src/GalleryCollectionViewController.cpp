#include <GalleryView/GalleryCollectionViewController.hpp>
#include <GalleryView/GalleryColors.hpp>
#include <GalleryView/GalleryFilter.hpp>
#include <GalleryView/GalleryViewController.hpp>

#include <Common/DebugLog.hpp>
#include <Common/Names.hpp>
#include <Common/NotificationCenter.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace gallery_view {

GalleryCollectionViewController::GalleryCollectionViewController(
    persistent_store::PersistentStore& store, common::NotificationCenter& center)
    : store_(store)
{
    QPointer<GalleryCollectionViewController> weak(this);
    center.notifications(common::NotificationName::galleryThumbnailUpdated)
        .subscribe([weak](const common::Notification& notification) {
            if (weak) {
                weak->handleThumbnailUpdated(notification.userInfo);
            }
        })
        .disposed(galleryThumbnailUpdatedObserver_);
}

GalleryCollectionViewController::~GalleryCollectionViewController() = default;

std::unique_ptr<QWidget> GalleryCollectionViewController::loadView()
{
    auto view = std::make_unique<QScrollArea>();
    scrollArea_ = view.get();
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setWidgetResizable(false);
    scrollArea_->setFocusPolicy(Qt::StrongFocus);
    contentView_ = new QWidget;
    scrollArea_->setWidget(contentView_);
    scrollArea_->viewport()->installEventFilter(this);
    scrollArea_->installEventFilter(this);
    contentView_->installEventFilter(this);
    QObject::connect(scrollArea_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { layoutCells(); });
    return view;
}

void GalleryCollectionViewController::applyBackground()
{
    for (QWidget* view : { static_cast<QWidget*>(scrollArea_->viewport()), contentView_ }) {
        QPalette palette = view->palette();
        if (const auto color = galleryColor(QStringLiteral("galleryBackground"))) {
            palette.setColor(QPalette::Window, *color);
        }
        view->setPalette(palette);
        view->setAutoFillBackground(true);
    }
}

void GalleryCollectionViewController::viewDidLoad()
{
    applyBackground();
    reloadGalleryDocuments();
    applyFilter();
}

void GalleryCollectionViewController::reloadGalleryDocuments()
{
    try {
        std::vector<model::GalleryDocument> documents = store_.galleryDocuments(store_.mainStoreIdentifier());
        std::erase_if(documents, [](const model::GalleryDocument& document) { return document.isTutorial; });
        galleryDocuments_ = std::move(documents);
    } catch (const std::exception& error) {
        common::debugLog(common::DLogWarningLevel::error, QString::fromStdString(error.what()));
    }
}

void GalleryCollectionViewController::applyFilter()
{
    const QSet<QString> words = searchWords(searchStr);
    filteredDocuments_.clear();
    std::copy_if(galleryDocuments_.begin(), galleryDocuments_.end(), std::back_inserter(filteredDocuments_),
        [&words](const model::GalleryDocument& document) { return !gallery_view::isExcludedByFilter(document, words); });
    reloadData();
}

bool GalleryCollectionViewController::isExcludedByFilter(const model::GalleryDocument& document) const
{
    return gallery_view::isExcludedByFilter(document, searchWords(searchStr));
}

void GalleryCollectionViewController::insertGalleryDocument(const model::GalleryDocument& document)
{
    galleryDocuments_.insert(galleryDocuments_.begin(), document);
    if (isExcludedByFilter(document)) {
        searchStr.reset();
        applyFilter();
        return;
    }
    filteredDocuments_.insert(filteredDocuments_.begin(), document);
    std::map<int, GalleryCollectionViewCell*> shifted;
    for (const auto& [index, cell] : visibleCells_) {
        shifted.emplace(index + 1, cell);
    }
    visibleCells_ = std::move(shifted);
    if (selectedIndex_) {
        ++*selectedIndex_;
    }
    layoutCells();
}

void GalleryCollectionViewController::removeGalleryDocument(const QUuid& id)
{
    const auto matches = [&id](const model::GalleryDocument& document) { return document.id() == id; };
    if (const auto found = std::find_if(galleryDocuments_.begin(), galleryDocuments_.end(), matches);
        found != galleryDocuments_.end()) {
        galleryDocuments_.erase(found);
    }
    const auto found = std::find_if(filteredDocuments_.begin(), filteredDocuments_.end(), matches);
    if (found == filteredDocuments_.end()) {
        return;
    }
    const int removed = static_cast<int>(found - filteredDocuments_.begin());
    filteredDocuments_.erase(found);
    recycle(removed);
    std::map<int, GalleryCollectionViewCell*> shifted;
    for (const auto& [index, cell] : visibleCells_) {
        shifted.emplace(index > removed ? index - 1 : index, cell);
    }
    visibleCells_ = std::move(shifted);
    if (selectedIndex_ && *selectedIndex_ >= static_cast<int>(filteredDocuments_.size())) {
        selectedIndex_ = filteredDocuments_.empty() ? std::nullopt : std::optional(*selectedIndex_ - 1);
    }
    layoutCells();
}

bool GalleryCollectionViewController::updateItemSize(double width)
{
    const GridLayout fitted = GridLayout::forWidth(width);
    const bool changed = fitted.itemSize != layout_.itemSize || fitted.interItemSpacing != layout_.interItemSpacing;
    layout_ = fitted;
    return changed;
}

void GalleryCollectionViewController::selectItem(int index)
{
    if (index < 0 || index >= static_cast<int>(filteredDocuments_.size())) {
        return;
    }
    auto* gallery = dynamic_cast<GalleryViewController*>(parentViewController());
    if (gallery == nullptr) {
        return;
    }
    gallery->openGalleryDocument(filteredDocuments_[static_cast<std::size_t>(index)]);
}

std::vector<GalleryCollectionViewCell*> GalleryCollectionViewController::visibleCells() const
{
    std::vector<GalleryCollectionViewCell*> cells;
    for (const auto& [index, cell] : visibleCells_) {
        cells.push_back(cell);
    }
    return cells;
}

GalleryCollectionViewCell* GalleryCollectionViewController::cellForItem(int index) const
{
    const auto found = visibleCells_.find(index);
    return found == visibleCells_.end() ? nullptr : found->second;
}

void GalleryCollectionViewController::handleThumbnailUpdated(const QVariantMap& userInfo)
{
    const QVariant data = userInfo.value(QString(common::galleryDocumentThumbnailDataKey));
    const QVariant id = userInfo.value(QString(common::galleryDocumentIdKey));
    if (data.metaType() != QMetaType::fromType<QByteArray>() || id.metaType() != QMetaType::fromType<QUuid>()) {
        return;
    }
    const QUuid projectId = id.value<QUuid>();
    const QByteArray thumbnail = data.toByteArray();
    for (auto* list : { &galleryDocuments_, &filteredDocuments_ }) {
        const auto found = std::find_if(list->begin(), list->end(),
            [&projectId](const model::GalleryDocument& document) { return document.id() == projectId; });
        if (found != list->end()) {
            found->thumbnailData = thumbnail;
        }
    }
    for (GalleryCollectionViewCell* cell : visibleCells()) {
        if (cell->galleryDocumentId() == projectId) {
            cell->setThumbnailData(thumbnail);
        }
    }
}

void GalleryCollectionViewController::reloadData()
{
    ++fullReloadCount_;
    for (const auto& [index, cell] : visibleCells_) {
        cell->prepareForReuse();
        cell->hide();
        reusableCells_.push_back(cell);
    }
    visibleCells_.clear();
    if (selectedIndex_ && *selectedIndex_ >= static_cast<int>(filteredDocuments_.size())) {
        selectedIndex_.reset();
    }
    layoutCells();
}

QRect GalleryCollectionViewController::frameForItem(int index) const
{
    const int columns = std::max(1, layout_.columns);
    const int row = index / columns;
    const int column = index % columns;
    const QSize item = layout_.itemSize;
    const int x = static_cast<int>(std::lround(column * (item.width() + layout_.interItemSpacing)));
    const int y = GridLayout::sectionInset + row * (item.height() + GridLayout::lineSpacing);
    return { QPoint(x, y), item };
}

void GalleryCollectionViewController::recycle(int index)
{
    const auto found = visibleCells_.find(index);
    if (found == visibleCells_.end()) {
        return;
    }
    GalleryCollectionViewCell* cell = found->second;
    visibleCells_.erase(found);
    cell->prepareForReuse();
    cell->hide();
    reusableCells_.push_back(cell);
}

void GalleryCollectionViewController::configure(GalleryCollectionViewCell& cell, int index)
{
    if (!deleteAction || !duplicateAction || !exportAction || !viewAction) {
        return;
    }
    cell.configure(filteredDocuments_[static_cast<std::size_t>(index)], this, deleteAction, duplicateAction,
        exportAction, viewAction);
}

void GalleryCollectionViewController::layoutCells()
{
    if (scrollArea_ == nullptr) {
        return;
    }
    const int width = scrollArea_->viewport()->width();
    if (updateItemSize(width)) {
        for (const auto& [index, cell] : visibleCells_) {
            cell->setGeometry(frameForItem(index));
        }
    }
    const int count = static_cast<int>(filteredDocuments_.size());
    const int columns = std::max(1, layout_.columns);
    const int rows = (count + columns - 1) / columns;
    const int contentHeight = rows == 0 ? 0
                                        : 2 * GridLayout::sectionInset + rows * layout_.itemSize.height()
            + (rows - 1) * GridLayout::lineSpacing;
    contentView_->resize(width, contentHeight);

    const int top = scrollArea_->verticalScrollBar()->value();
    const QRect visible(0, top, width, scrollArea_->viewport()->height());
    std::vector<int> leaving;
    for (const auto& [index, cell] : visibleCells_) {
        if (index >= count || !frameForItem(index).intersects(visible)) {
            leaving.push_back(index);
        }
    }
    for (const int index : leaving) {
        recycle(index);
    }
    const int rowStride = layout_.itemSize.height() + GridLayout::lineSpacing;
    const int firstRow = std::max(0, (top - GridLayout::sectionInset) / std::max(1, rowStride));
    for (int index = firstRow * columns; index < count; ++index) {
        const QRect frame = frameForItem(index);
        if (frame.top() > visible.bottom()) {
            break;
        }
        if (!frame.intersects(visible)) {
            continue;
        }
        GalleryCollectionViewCell* cell = cellForItem(index);
        if (cell == nullptr) {
            if (reusableCells_.empty()) {
                cell = new GalleryCollectionViewCell(contentView_);
                QObject::connect(cell, &GalleryCollectionViewCell::tapped, this, [this, cell] {
                    for (const auto& [shown, visibleCell] : visibleCells_) {
                        if (visibleCell == cell) {
                            selectItem(shown);
                            return;
                        }
                    }
                });
            } else {
                cell = reusableCells_.back();
                reusableCells_.pop_back();
            }
            visibleCells_.emplace(index, cell);
            configure(*cell, index);
            cell->show();
        }
        cell->setGeometry(frame);
    }
    for (const auto& [index, cell] : visibleCells_) {
        cell->setFrameHighlighted(selectedIndex_ == index);
    }
}

std::optional<int> GalleryCollectionViewController::indexAt(const QPoint& contentPosition) const
{
    for (const auto& [index, cell] : visibleCells_) {
        if (cell->geometry().contains(contentPosition)) {
            return index;
        }
    }
    return std::nullopt;
}

void GalleryCollectionViewController::moveSelection(int step)
{
    const int count = static_cast<int>(filteredDocuments_.size());
    if (count == 0) {
        return;
    }
    const int next = selectedIndex_ ? std::clamp(*selectedIndex_ + step, 0, count - 1) : 0;
    selectedIndex_ = next;
    scrollArea_->ensureVisible(frameForItem(next).center().x(), frameForItem(next).center().y(), 0,
        layout_.itemSize.height() / 2 + GridLayout::lineSpacing);
    layoutCells();
}

void GalleryCollectionViewController::showContextMenu(int index, const QPoint& globalPosition)
{
    GalleryCollectionViewCell* cell = cellForItem(index);
    if (cell == nullptr || !cell->galleryDocumentId() || !deleteAction) {
        return;
    }
    const model::GalleryDocument& document = filteredDocuments_[static_cast<std::size_t>(index)];
    if (document.isTutorial) {
        return;
    }
    QMenu menu(scrollArea_);
    const QUuid id = document.id();
    const std::pair<QString, std::pair<std::shared_ptr<ButtonAction>, QPushButton*>> entries[] = {
        { cell->deleteButton()->text(), { deleteAction, cell->deleteButton() } },
        { cell->duplicateButton()->text(), { duplicateAction, cell->duplicateButton() } },
        { cell->exportButton()->text(), { exportAction, cell->exportButton() } },
        { cell->viewButton()->text(), { viewAction, cell->viewButton() } },
    };
    for (const auto& [title, target] : entries) {
        QAction* item = menu.addAction(title);
        item->setEnabled(!target.first->isExecuting());
        QObject::connect(item, &QAction::triggered, this,
            [action = target.first, button = QPointer<QPushButton>(target.second), id] {
                action->execute(id, button.data());
            });
    }
    menu.exec(globalPosition);
}

bool GalleryCollectionViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (scrollArea_ == nullptr) {
        return ViewController::eventFilter(watched, event);
    }
    if (watched == scrollArea_->viewport() && event->type() == QEvent::Resize) {
        layoutCells();
    } else if (watched == scrollArea_ && event->type() == QEvent::PaletteChange && !applyingBackground_) {
        applyingBackground_ = true;
        applyBackground();
        applyingBackground_ = false;
    } else if (event->type() == QEvent::ContextMenu && (watched == contentView_ || watched == scrollArea_->viewport())) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        const QPoint position = contentView_->mapFromGlobal(menuEvent->globalPos());
        if (const auto index = indexAt(position)) {
            showContextMenu(*index, menuEvent->globalPos());
            return true;
        }
    } else if (watched == scrollArea_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int columns = std::max(1, layout_.columns);
        switch (key->key()) {
        case Qt::Key_Left:
            moveSelection(-1);
            return true;
        case Qt::Key_Right:
            moveSelection(1);
            return true;
        case Qt::Key_Up:
            moveSelection(-columns);
            return true;
        case Qt::Key_Down:
            moveSelection(columns);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (selectedIndex_) {
                selectItem(*selectedIndex_);
            }
            return true;
        case Qt::Key_Delete:
            if (selectedIndex_ && deleteAction) {
                const model::GalleryDocument& document = filteredDocuments_[static_cast<std::size_t>(*selectedIndex_)];
                GalleryCollectionViewCell* cell = cellForItem(*selectedIndex_);
                deleteAction->execute(document.id(), cell ? cell->deleteButton() : nullptr);
            }
            return true;
        default:
            break;
        }
    }
    return ViewController::eventFilter(watched, event);
}

} // namespace gallery_view
