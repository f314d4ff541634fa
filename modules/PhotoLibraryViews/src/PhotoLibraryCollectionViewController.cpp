#include <PhotoLibraryViews/PhotoLibraryCollectionViewController.hpp>

#include <Common/CollectionViewLayout.hpp>
#include <Common/LocalizedString.hpp>
#include <Common/MediaUtilities.hpp>
#include <PersistentStore/MediaAssets.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/AssetProbe.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace photo_library_views {

using asset_info::AssetInfo;
using asset_info::AssetParameter;
using platform::async::MainQueue;
using platform::photos::ContentMode;
using platform::photos::MediaType;
using platform::photos::PhotoAsset;

namespace {

constexpr int columnWidth = 92;
constexpr int spacing = PhotoGridView::spacing;

double screenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

std::vector<PhotoAsset> assetsAt(const platform::photos::FetchResult& result, const std::vector<int>& indexes)
{
    std::vector<PhotoAsset> assets;
    for (const int index : indexes) {
        if (index < result.count()) {
            assets.push_back(result.at(index));
        }
    }
    return assets;
}

} // namespace

PhotoLibraryCollectionViewController::PhotoLibraryCollectionViewController(PhotoLibraryAccess access,
    platform::photos::FetchResultPtr fetchResult, platform::reactive::PublishSubject<AssetInfo> addAssetSubject,
    CloseCallback closeCallback)
    : access_(std::move(access))
    , _requester(access_.defaultManager)
    , _imageManager(std::make_shared<platform::photos::CachingImageManager>())
    , _addAssetSubject(std::move(addAssetSubject))
    , _closeCallback(std::move(closeCallback))
    , _thumbnailSize(static_cast<int>(std::lround(layoutItemSide * screenScale())),
          static_cast<int>(std::lround(layoutItemSide * screenScale())))
    , _fetchResult(fetchResult ? std::move(fetchResult) : platform::photos::FetchResult::empty())
{
    resetCachedAssets();
    registration_ = access_.library->registerChangeObserver(
        [this, alive = std::weak_ptr<bool>(alive_)](const platform::photos::LibraryChange& change) {
            MainQueue::async([this, alive, change] {
                if (alive.lock()) {
                    handleLibraryChange(change);
                }
            });
        });
}

PhotoLibraryCollectionViewController::~PhotoLibraryCollectionViewController()
{
    _requester.cancelCurrentRequest();
}

PhotoLibraryCollectionViewController::ItemLayout PhotoLibraryCollectionViewController::itemLayout(int width)
{
    ItemLayout layout;
    layout.columns = std::max(1, (width - spacing) / columnWidth);
    layout.side = std::max(1, static_cast<int>(std::floor(double(width - spacing) / layout.columns - spacing)));
    layout.horizontalInset = std::max(0,
        static_cast<int>(std::floor((width - layout.columns * (layout.side + spacing) + spacing) * 0.5)));
    return layout;
}

std::unique_ptr<QWidget> PhotoLibraryCollectionViewController::loadView()
{
    auto grid = std::make_unique<PhotoGridView>();
    gridView_ = grid.get();
    return grid;
}

void PhotoLibraryCollectionViewController::viewDidLoad()
{
    gridView_->setAutoFillBackground(true);
    QPalette palette = gridView_->viewport()->palette();
    palette.setColor(QPalette::Window,
        platform::ui::namedColor(QStringLiteral("standardBackground")).value_or(palette.color(QPalette::Base)));
    gridView_->viewport()->setPalette(palette);
    gridView_->viewport()->setAutoFillBackground(true);
    gridView_->setDataSource({ [this] { return _fetchResult->count(); },
        [this](PhotoLibraryAssetCollectionViewCell& cell, int index) { configureCell(cell, index); } });
    gridView_->didSelectItem = [this](int index) { didSelectItem(index); };
    gridView_->didScroll = [this] { updateCachedAssets(); };
    gridView_->setItemLayout(layoutItemSide, { spacing, spacing, spacing, spacing });

    gridView_->didResize = [this] { updateItemSize(); };
    gridView_->didRequestClose = [this] {
        if (isEmbedded()) {
            close();
        } else {
            dismiss(true);
        }
    };
}

bool PhotoLibraryCollectionViewController::isEmbedded() const
{
    const platform::ui::NavigationController* navigation = navigationController();
    return navigation != nullptr && navigation->parentViewController() != nullptr;
}

void PhotoLibraryCollectionViewController::close()
{
    if (_closeCallback) {
        _closeCallback().catchError([](std::exception_ptr) {});
    }
}

void PhotoLibraryCollectionViewController::viewWillAppear(bool)
{
    auto* button = new QPushButton;
    button->setFlat(true);
    if (isEmbedded()) {
        button->setText(common::localizedString(QStringLiteral("action.done.button")));
        connect(button, &QPushButton::clicked, this, [this] { close(); });
        // One recognizer per view, however often the grid appears.
        if (!swipeRight_) {
            swipeRight_ = std::make_unique<platform::ui::SwipeGestureRecognizer>();
            swipeRight_->setDirection(platform::ui::SwipeGestureRecognizer::right);
            swipeRight_->attach(view());
            connect(swipeRight_.get(), &platform::ui::GestureRecognizer::action, this,
                [this](platform::ui::GestureState) { close(); });
        }
    } else {
        button->setText(common::localizedString(QStringLiteral("action.cancel.button")));
        connect(button, &QPushButton::clicked, this, [this] { dismiss(true); });
        _shouldCloseAfterSelection = true;
    }
    if (closeButton_) {
        closeButton_->deleteLater();
    }
    closeButton_ = button;
    setNavigationBarItems({}, { button });
    updateItemSize();
}

void PhotoLibraryCollectionViewController::traitCollectionDidChange(const platform::ui::TraitCollection&)
{
    updateItemSize();
}

void PhotoLibraryCollectionViewController::updateItemSize()
{
    const ViewController* parent = parentViewController();
    if (parent == nullptr || !parent->isViewLoaded() || !gridView_) {
        return;
    }
    const ItemLayout layout = itemLayout(const_cast<ViewController*>(parent)->view()->width());
    if (layout.side != gridView_->itemSide()) {
        gridView_->setItemLayout(
            layout.side, { layout.horizontalInset, spacing, layout.horizontalInset, spacing });
    }
}

void PhotoLibraryCollectionViewController::configureCell(PhotoLibraryAssetCollectionViewCell& cell, int index)
{
    AssetCellContentView* contentView = cell.contentView();
    if (contentView->tag != 0) {
        // The earlier request went to this grid's manager; ids are unique, so it is the one asked to cancel.
        _imageManager->cancelImageRequest(contentView->tag);
        contentView->tag = 0;
    }
    const PhotoAsset asset = _fetchResult->at(index);
    platform::photos::ImageRequestOptions options;
    options.deliveryMode = platform::photos::DeliveryMode::highQualityFormat;
    options.networkAccessAllowed = true;
    contentView->tag = _imageManager->requestImage(asset, _thumbnailSize, ContentMode::aspectFill, options,
        [view = QPointer<AssetCellContentView>(contentView), asset, alive = std::weak_ptr<bool>(alive_)](
            std::optional<QImage> image, const platform::photos::RequestResultInfo& info) {
            double duration = 0;
            if (image && asset.mediaType == MediaType::video) {
                try {
                    duration = platform::media::probeAsset(asset.path.toStdString()).duration;
                } catch (const std::exception&) {
                    // A movie without a readable length shows 0:00.
                }
            }
            MainQueue::async([view, alive, image = std::move(image), info, duration, video = asset.mediaType
                                 == MediaType::video]() mutable {
                if (!alive.lock() || !view) {
                    return;
                }
                if (view->tag != 0 && view->tag != info.requestId) {
                    return;
                }
                view->tag = 0;
                if (!image) {
                    return;
                }
                if (video) {
                    const QImage badged = common::makeVideoThumbnail(*image, QSizeF(view->size()), duration);
                    if (!badged.isNull()) {
                        image = badged;
                    }
                }
                view->setContents(std::move(*image));
            });
        });
}

void PhotoLibraryCollectionViewController::updateCachedAssets()
{
    if (!isViewLoaded() || !gridView_ || !gridView_->isVisible()) {
        return;
    }
    const QRectF visible = gridView_->bounds();
    const QRectF preheat = visible.adjusted(0, -2 * visible.height(), 0, 2 * visible.height());
    if (std::abs(preheat.center().y() - _previousPreheatRect.center().y()) <= visible.height() / 5) {
        return;
    }
    std::vector<int> added;
    std::vector<int> removed;
    common::differencesBetweenRects(
        _previousPreheatRect, preheat,
        [&](const QRectF& strip) {
            const auto found = gridView_->indexesOfItems(strip);
            removed.insert(removed.end(), found.begin(), found.end());
        },
        [&](const QRectF& strip) {
            const auto found = gridView_->indexesOfItems(strip);
            added.insert(added.end(), found.begin(), found.end());
        });
    if (!added.empty()) {
        _imageManager->startCachingImages(assetsAt(*_fetchResult, added), _thumbnailSize, ContentMode::aspectFill);
    }
    if (!removed.empty()) {
        _imageManager->stopCachingImages(assetsAt(*_fetchResult, removed), _thumbnailSize, ContentMode::aspectFill);
    }
    _previousPreheatRect = preheat;
}

void PhotoLibraryCollectionViewController::resetCachedAssets()
{
    _imageManager->stopCachingImagesForAllAssets();
    _previousPreheatRect = QRectF();
}

void PhotoLibraryCollectionViewController::hideProgressRing(int index)
{
    if (!gridView_) {
        return;
    }
    if (PhotoLibraryAssetCollectionViewCell* cell = gridView_->cellForItem(index)) {
        cell->progressView()->hide();
        _requestedIndexPath.reset();
    }
}

platform::photos::RequestProgressHandler PhotoLibraryCollectionViewController::progressHandler(int index)
{
    return [this, index, alive = std::weak_ptr<bool>(alive_)](double fraction, bool&) {
        MainQueue::async([this, index, alive, fraction] {
            if (!alive.lock() || !gridView_) {
                return;
            }
            if (PhotoLibraryAssetCollectionViewCell* cell = gridView_->cellForItem(index)) {
                cell->progressView()->progress = static_cast<float>(fraction);
                cell->progressView()->update();
                cell->progressView()->show();
            }
        });
    };
}

void PhotoLibraryCollectionViewController::didSelectItem(int index)
{
    _requester.cancelCurrentRequest();
    if (_requestedIndexPath && gridView_) {
        if (PhotoLibraryAssetCollectionViewCell* cell = gridView_->cellForItem(*_requestedIndexPath)) {
            cell->progressView()->hide();
        }
    }
    _requestedIndexPath = index;
    const PhotoAsset asset = _fetchResult->at(index);
    const auto weakSelf = std::weak_ptr<ViewController>(shared_from_this());
    const auto finished = [weakSelf, index, asset](std::optional<AssetInfo> info) {
        const auto self = std::static_pointer_cast<PhotoLibraryCollectionViewController>(weakSelf.lock());
        if (!self) {
            return;
        }
        self->hideProgressRing(index);
        if (!info) {
            return;
        }
        self->_addAssetSubject.onNext(*info);
        if (self->_shouldCloseAfterSelection) {
            self->dismiss(true);
        }
    };
    const auto phAsset = AssetParameter::phAsset(std::make_shared<persistent_store::PhotoAssetObject>(asset));
    if (asset.mediaType == MediaType::image) {
        _requester.requestImage(asset, asset.pixelSize, progressHandler(index))
            .then([finished, phAsset](QImage image) {
                finished(AssetInfo { asset_info::AssetType::image,
                    { AssetParameter::image(std::make_shared<const QImage>(std::move(image))), phAsset } });
            })
            .catchError([finished](std::exception_ptr) { finished(std::nullopt); });
    } else if (asset.mediaType == MediaType::video) {
        _requester.requestVideo(asset, progressHandler(index))
            .then([finished, phAsset](QString file) {
                finished(AssetInfo { asset_info::AssetType::video,
                    { AssetParameter::avAsset(std::make_shared<persistent_store::MovieAssetObject>(std::move(file))),
                        phAsset } });
            })
            .catchError([finished](std::exception_ptr) { finished(std::nullopt); });
    }
}

void PhotoLibraryCollectionViewController::viewWillDisappear(bool)
{
    _requester.cancelCurrentRequest();
    if (_requestedIndexPath) {
        hideProgressRing(*_requestedIndexPath);
    }
}

void PhotoLibraryCollectionViewController::handleLibraryChange(const platform::photos::LibraryChange& change)
{
    if (!access_.isAuthorized()) {
        return;
    }
    const auto details = change.detailsFor(_fetchResult);
    if (!details) {
        return;
    }
    const platform::photos::FetchResultPtr before = _fetchResult;
    _fetchResult = details->fetchResultAfterChanges;
    if (gridView_) {
        if (details->hasIncrementalChanges) {
            gridView_->performBatchUpdates([&before, this](int oldIndex) -> std::optional<int> {
                return _fetchResult->indexOf(before->at(oldIndex).localIdentifier);
            });
            for (const int changed : details->changedIndexes) {
                PhotoLibraryAssetCollectionViewCell* cell = gridView_->cellForItem(changed);
                if (cell == nullptr) {
                    break;
                }
                configureCell(*cell, changed);
            }
        } else {
            gridView_->reloadData();
        }
    }
    resetCachedAssets();
}

} // namespace photo_library_views
