#include <ComposerView/AppGroupCollectionViewController.hpp>

#include <ComposerView/PickedDocument.hpp>

#include <Common/DocumentKind.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QPainter>


namespace composer_view {

using asset_info::AssetInfo;

namespace {

constexpr int spacing = 2;

// A plain cell: the thumbnail stretched over it.
class ThumbnailCell final : public QWidget {
public:
    QImage contents;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (!contents.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), contents);
        }
    }
};

} // namespace

AppGroupCollectionViewController::AppGroupCollectionViewController(std::shared_ptr<AppGroupManager> appGroupManager,
    platform::reactive::PublishSubject<AssetInfo> addAssetSubject, common::ChooserCloseCallback closeCallback)
    : appGroupManager_(std::move(appGroupManager))
    , addAssetSubject_(std::move(addAssetSubject))
    , closeControl_(std::move(closeCallback))
{
}

std::unique_ptr<QWidget> AppGroupCollectionViewController::loadView()
{
    return common::makeGridRootView(collectionView_);
}

void AppGroupCollectionViewController::viewDidLoad()
{
    collectionView_->setBackgroundColorName(QStringLiteral("standardBackground"));
    collectionView_->setLayout({ QSize(8, 8), spacing, spacing, QMargins(spacing, spacing, spacing, spacing) });
    collectionView_->setDataSource({
        [this] { return appGroupManager_ ? static_cast<int>(appGroupManager_->urls().size()) : 0; },
        [] {
            auto* cell = new ThumbnailCell;
            cell->setObjectName(reuseIdentifier);
            return cell;
        },
        [this](QWidget& cell, int index) {
            const QString& path = appGroupManager_->urls()[static_cast<std::size_t>(index)];
            static_cast<ThumbnailCell&>(cell).contents
                = appGroupManager_->thumbnailForDisplay(path);
            cell.update();
        },
        {},
        {},
    });
    collectionView_->didSelectItem = [this](int index) { didSelectItem(index); };
    collectionView_->didRequestClose = [this] { closeControl_.closeFromKeys(*this); };
    collectionView_->didResize = [this] { updateItemSize(); };
    if (appGroupManager_ && appGroupManager_->urls().empty()) {
        loadFileList();
    }
}

void AppGroupCollectionViewController::loadFileList()
{
    activityIndicator_ = new QProgressBar(view());
    activityIndicator_->setRange(0, 0);
    activityIndicator_->setTextVisible(false);
    activityIndicator_->setFixedWidth(120);
    activityIndicator_->move((view()->width() - 120) / 2, view()->height() / 2);
    activityIndicator_->show();
    auto [promise, resolver] = platform::async::Promise<void>::pending();
    AppGroupManager::loadURLs(appGroupManager_, [resolver = resolver] { resolver.fulfill(); });
    promise.then([alive = std::weak_ptr<bool>(alive_), this, indicator = activityIndicator_] {
        if (indicator) {
            indicator->hide();
        }
        if (alive.lock() && collectionView_) {
            collectionView_->reloadData();
        }
    });
}

bool AppGroupCollectionViewController::isActivityIndicatorShown() const
{
    return activityIndicator_ && !activityIndicator_->isHidden();
}

void AppGroupCollectionViewController::viewWillAppear(bool)
{
    if (closeControl_.install(*this) == common::ChooserCloseControl::Setting::presented) {
        shouldCloseAfterSelection_ = true;
    }
    updateItemSize();
}

void AppGroupCollectionViewController::traitCollectionDidChange(const platform::ui::TraitCollection&)
{
    updateItemSize();
}

void AppGroupCollectionViewController::updateItemSize()
{
    const ViewController* parent = parentViewController();
    if (parent == nullptr || !parent->isViewLoaded() || !collectionView_) {
        return;
    }
    const auto layout = common::ChooserGridView::squareColumns(collectionView_->itemAreaWidth());
    common::ChooserGridView::Layout grid = collectionView_->layout();
    if (grid.itemSize.width() == layout.side) {
        return;
    }
    grid.itemSize = QSize(layout.side, layout.side);
    grid.sectionInsets = QMargins(layout.horizontalInset, spacing, layout.horizontalInset, spacing);
    collectionView_->setLayout(grid);
}

void AppGroupCollectionViewController::didSelectItem(int index)
{
    if (!appGroupManager_ || index < 0 || static_cast<std::size_t>(index) >= appGroupManager_->urls().size()) {
        return;
    }
    const QString path = appGroupManager_->urls()[static_cast<std::size_t>(index)];
    // The shared folder offers documents of the drawing product only; the folder's other files add nothing.
    const std::optional<PickedDocument> picked = common::documentKind(path) == common::DocumentKind::drawingDocument
        ? readPickedDocument(path, common::DocumentKind::drawingDocument)
        : std::nullopt;
    if (!picked) {
        return;
    }
    addAssetSubject_.onNext(picked->assetInfo);
    if (shouldCloseAfterSelection_) {
        dismiss(true);
    }
}

} // namespace composer_view
