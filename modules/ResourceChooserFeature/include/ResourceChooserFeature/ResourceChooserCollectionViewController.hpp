#pragma once

#include <AssetInfo/AssetInfo.hpp>
#include <Common/ChooserCloseControl.hpp>
#include <Common/ChooserGridView.hpp>

#include <platform/reactive/Subjects.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <vector>

namespace resource_chooser_feature {

// The given pictures ("jpg") and movies ("mov") as one column of thumbnails, each as high as its picture.
// Choosing one publishes it as an image or a video.
class ResourceChooserCollectionViewController final : public platform::ui::ViewController {
public:
    ResourceChooserCollectionViewController(std::vector<QString> assetUrls,
        platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject,
        common::ChooserCloseCallback closeCallback);

    // An item of a collection `width` wide before its picture's aspect applies: W - 16 by three quarters of it.
    [[nodiscard]] static QSize itemSize(int width);

    [[nodiscard]] const std::vector<QString>& assetUrls() const { return assetUrls_; }
    [[nodiscard]] common::ChooserGridView* collectionView() const { return collectionView_; }
    [[nodiscard]] bool shouldCloseAfterSelection() const { return shouldCloseAfterSelection_; }
    [[nodiscard]] QPushButton* closeButton() const { return closeControl_.button(); }
    void didSelectItem(int index);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    [[nodiscard]] QSize sizeForItem(int index);

    std::vector<QString> assetUrls_;
    platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject_;
    common::ChooserCloseControl closeControl_;
    bool shouldCloseAfterSelection_ = false;
    // The thumbnails' aspect, learnt as the cells show them.
    std::vector<QSize> pictureSizes_;
    QPointer<common::ChooserGridView> collectionView_;
};

} // namespace resource_chooser_feature
