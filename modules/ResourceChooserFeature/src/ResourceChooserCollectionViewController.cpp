#include <ResourceChooserFeature/ResourceChooserCollectionViewController.hpp>

#include <ResourceChooserFeature/ResourceChooserCollectionViewCell.hpp>

#include <Common/BoundedImageReader.hpp>
#include <PersistentStore/MediaAssets.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace resource_chooser_feature {

using asset_info::AssetInfo;
using asset_info::AssetParameter;
using asset_info::AssetType;

namespace {

constexpr int sideInset = 8;

} // namespace

ResourceChooserCollectionViewController::ResourceChooserCollectionViewController(std::vector<QString> assetUrls,
    platform::reactive::PublishSubject<AssetInfo> addAssetSubject, common::ChooserCloseCallback closeCallback)
    : assetUrls_(std::move(assetUrls))
    , addAssetSubject_(std::move(addAssetSubject))
    , closeControl_(std::move(closeCallback))
    , pictureSizes_(assetUrls_.size())
{
}

QSize ResourceChooserCollectionViewController::itemSize(int width)
{
    const int itemWidth = std::max(1, width - 2 * sideInset);
    return { itemWidth, static_cast<int>(std::lround(itemWidth * 0.75)) };
}

std::unique_ptr<QWidget> ResourceChooserCollectionViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    collectionView_ = new common::ChooserGridView;
    layout->addWidget(collectionView_);
    return view;
}

QSize ResourceChooserCollectionViewController::sizeForItem(int index)
{
    const QSize estimated = itemSize(collectionView_->viewport()->width());
    const QSize picture = pictureSizes_[static_cast<std::size_t>(index)];
    if (picture.width() <= 0 || picture.height() <= 0) {
        return estimated;
    }
    return { estimated.width(),
        static_cast<int>(std::lround(double(picture.height()) * estimated.width() / picture.width())) };
}

void ResourceChooserCollectionViewController::viewDidLoad()
{
    collectionView_->setBackgroundColorName(QStringLiteral("standardBackground"));
    collectionView_->setLayout({ QSize(1, 1), 8, 0, QMargins(sideInset, 0, sideInset, sideInset) });
    collectionView_->setDataSource({
        [this] { return static_cast<int>(assetUrls_.size()); },
        [] { return new ResourceChooserCollectionViewCell; },
        [this](QWidget& widget, int index) {
            auto& cell = static_cast<ResourceChooserCollectionViewCell&>(widget);
            cell.setAssetUrl(assetUrls_[static_cast<std::size_t>(index)]);
            const QSize picture = cell.image().size();
            if (picture != pictureSizes_[static_cast<std::size_t>(index)]) {
                pictureSizes_[static_cast<std::size_t>(index)] = picture;
                // The cell wants its picture's height: lay out again once this pass is over.
                QMetaObject::invokeMethod(
                    collectionView_, [grid = collectionView_] { if (grid) { grid->invalidateLayout(); } },
                    Qt::QueuedConnection);
            }
        },
        [](QWidget& cell) { static_cast<ResourceChooserCollectionViewCell&>(cell).prepareForReuse(); },
        [this](int index) { return sizeForItem(index); },
    });
    collectionView_->didSelectItem = [this](int index) { didSelectItem(index); };
    collectionView_->didRequestClose = [this] { closeControl_.closeFromKeys(*this); };
}

void ResourceChooserCollectionViewController::viewWillAppear(bool)
{
    if (closeControl_.install(*this) == common::ChooserCloseControl::Setting::presented) {
        shouldCloseAfterSelection_ = true;
    }
}

void ResourceChooserCollectionViewController::didSelectItem(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= assetUrls_.size()) {
        return;
    }
    const QString& file = assetUrls_[static_cast<std::size_t>(index)];
    const QString extension = QFileInfo(file).suffix();
    const QUrl url = QUrl::fromLocalFile(file);
    if (extension == QLatin1String("jpg")) {
        std::optional<QImage> image = common::readBoundedImage(file);
        if (!image) {
            return;
        }
        addAssetSubject_.onNext(AssetInfo { AssetType::image,
            { AssetParameter::image(std::make_shared<const QImage>(std::move(*image))), AssetParameter::url(url) } });
    } else if (extension == QLatin1String("mov")) {
        addAssetSubject_.onNext(AssetInfo { AssetType::video,
            { AssetParameter::avAsset(std::make_shared<persistent_store::MovieAssetObject>(file)),
                AssetParameter::url(url) } });
    } else {
        return;
    }
    if (shouldCloseAfterSelection_) {
        dismiss(true);
    }
}

} // namespace resource_chooser_feature
