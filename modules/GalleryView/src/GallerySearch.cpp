#include <GalleryView/GalleryViewController.hpp>

#include <Common/Names.hpp>

namespace gallery_view {

namespace {

const QString searchStringKey = QStringLiteral("searchString");

QString gallerySearchKey()
{
    return QString(common::StateRestorationKey::gallerySearchKey);
}

} // namespace

void GalleryViewController::searchBarTextDidEndEditing()
{
    const QString text = searchBar_->text();
    const std::optional<QString> search = text.isEmpty() ? std::nullopt : std::optional(text);
    GalleryCollectionViewController& collection = *galleryCollectionViewController_;
    if (search == collection.searchStr) {
        return;
    }
    collection.searchStr = search;
    collection.applyFilter();
}

void GalleryViewController::updateUserActivityState(QVariantMap& userInfo) const
{
    // A cleared search is removed, so that it does not come back after a restart.
    const QString text = searchBar_->text();
    if (text.isEmpty()) {
        userInfo.remove(gallerySearchKey());
    } else {
        userInfo.insert(gallerySearchKey(), text);
    }
}

void GalleryViewController::restoreSearch(const std::optional<QVariantMap>& userInfo)
{
    if (!userInfo) {
        return;
    }
    const QVariant value = userInfo->value(gallerySearchKey());
    if (value.metaType() != QMetaType::fromType<QString>()) {
        return;
    }
    searchBar_->setText(value.toString());
    galleryCollectionViewController_->searchStr = value.toString();
    galleryCollectionViewController_->applyFilter();
}

void GalleryViewController::encodeRestorableState(QVariantMap& coder) const
{
    if (const auto& search = galleryCollectionViewController_->searchStr) {
        coder.insert(searchStringKey, *search);
    }
}

void GalleryViewController::decodeRestorableState(const QVariantMap& coder)
{
    const QVariant value = coder.value(searchStringKey);
    const bool isString = value.metaType() == QMetaType::fromType<QString>();
    searchBar_->setText(isString ? value.toString() : QString());
    galleryCollectionViewController_->searchStr = isString ? std::optional(value.toString()) : std::nullopt;
    galleryCollectionViewController_->applyFilter();
}

} // namespace gallery_view
