#include <PropLibraryView/PropLibraryCollectionViewController.hpp>

#include <PropLibraryView/PropLibraryCollectionViewCell.hpp>

#include <Common/DebugLog.hpp>


namespace prop_library_view {

using asset_info::AssetInfo;
using asset_info::AssetParameter;

namespace {

constexpr int spacing = 2;

QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return QString::fromStdString(thrown.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

PropLibraryCollectionViewController::PropLibraryCollectionViewController(CloudKitPropLibraryManager& manager,
    platform::reactive::PublishSubject<AssetInfo> addAssetSubject, common::ChooserCloseCallback closeCallback)
    : manager_(manager)
    , addAssetSubject_(std::move(addAssetSubject))
    , closeCallback_(std::move(closeCallback))
{
}

std::unique_ptr<QWidget> PropLibraryCollectionViewController::loadView()
{
    return common::makeGridRootView(collectionView_);
}

void PropLibraryCollectionViewController::viewDidLoad()
{
    collectionView_->setBackgroundColorName(QStringLiteral("standardPanelBackground"));
    collectionView_->setLayout({ QSize(8, 8), spacing, spacing, QMargins(spacing, spacing, spacing, spacing) });
    collectionView_->setDataSource({
        [this] { return manager_.propCount(); },
        [] { return new PropLibraryCollectionViewCell; },
        [this](QWidget& cell, int index) {
            manager_.requestThumbnail(index, static_cast<PropLibraryCollectionViewCell&>(cell));
        },
        [](QWidget& cell) { static_cast<PropLibraryCollectionViewCell&>(cell).prepareForReuse(); },
        {},
    });
    collectionView_->didSelectItem = [this](int index) { didSelectItem(index); };
    collectionView_->didResize = [this] { updateItemSize(); };
    collectionView_->didRequestClose = [this] {
        if (didRequestClose) {
            didRequestClose();
        }
    };
}

void PropLibraryCollectionViewController::viewWillAppear(bool)
{
    manager_.setDelegate(std::static_pointer_cast<PropLibraryCollectionViewController>(shared_from_this()));
    // Pages that arrived while the grid was away were not announced to it.
    collectionView_->reloadData();
    updateItemSize();
}

void PropLibraryCollectionViewController::viewWillDisappear(bool)
{
    manager_.setDelegate({});
}

void PropLibraryCollectionViewController::traitCollectionDidChange(const platform::ui::TraitCollection&)
{
    updateItemSize();
}

void PropLibraryCollectionViewController::updateItemSize()
{
    ViewController* parent = parentViewController();
    if (parent == nullptr || !parent->isViewLoaded() || !collectionView_) {
        return;
    }
    const auto columns = common::ChooserGridView::squareColumns(collectionView_->itemAreaWidth());
    common::ChooserGridView::Layout layout = collectionView_->layout();
    if (layout.itemSize.width() == columns.side) {
        return;
    }
    layout.itemSize = QSize(columns.side, columns.side);
    layout.sectionInsets = QMargins(columns.horizontalInset, spacing, columns.horizontalInset, spacing);
    collectionView_->setLayout(layout);
}

void PropLibraryCollectionViewController::propLibraryDidReload()
{
    if (collectionView_) {
        collectionView_->reloadData();
    }
}

void PropLibraryCollectionViewController::propLibraryDidInsertItems(const std::vector<int>& items)
{
    if (collectionView_) {
        collectionView_->insertItems(items);
    }
}

PropLibraryCollectionViewCell* PropLibraryCollectionViewController::cellForItem(int index) const
{
    return collectionView_ ? static_cast<PropLibraryCollectionViewCell*>(collectionView_->cellForItem(index)) : nullptr;
}

void PropLibraryCollectionViewController::didSelectItem(int index)
{
    const std::weak_ptr<bool> alive = alive_;
    manager_.propAssetParameters(index)
        .then([this, alive](std::vector<AssetParameter> parameters) {
            if (alive.lock()) {
                addAssetSubject_.onNext(AssetInfo { asset_info::AssetType::propLibrary, std::move(parameters) });
            }
        })
        .catchError([](std::exception_ptr error) {
            common::debugLog(common::DLogWarningLevel::error, QStringLiteral("ERROR: ") + describe(error));
        })
        .finally([this, alive] {
            if (alive.lock() && shouldCloseAfterSelection_) {
                if (ViewController* parent = parentViewController()) {
                    parent->dismiss(true);
                }
            }
        });
}

} // namespace prop_library_view
