#pragma once

#include <ComposerView/AppGroupManager.hpp>

#include <AssetInfo/AssetInfo.hpp>
#include <Common/ChooserCloseControl.hpp>
#include <Common/ChooserGridView.hpp>

#include <platform/reactive/Subjects.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QProgressBar>

#include <memory>

namespace composer_view {

// The files the drawing product left in the shared folder as square thumbnails, newest first. Choosing one
// reads it as a document of that product and publishes its clip; the file stays where it is.
class AppGroupCollectionViewController final : public platform::ui::ViewController {
public:
    static inline const QString reuseIdentifier = QStringLiteral("AppGroupAssetCollectionViewCell");

    AppGroupCollectionViewController(std::shared_ptr<AppGroupManager> appGroupManager,
        platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject,
        common::ChooserCloseCallback closeCallback);

    [[nodiscard]] common::ChooserGridView* collectionView() const { return collectionView_; }
    [[nodiscard]] bool isActivityIndicatorShown() const;
    [[nodiscard]] bool shouldCloseAfterSelection() const { return shouldCloseAfterSelection_; }
    [[nodiscard]] QPushButton* closeButton() const { return closeControl_.button(); }
    void didSelectItem(int index);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

private:
    void updateItemSize();
    void loadFileList();

    std::shared_ptr<AppGroupManager> appGroupManager_;
    platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject_;
    common::ChooserCloseControl closeControl_;
    bool shouldCloseAfterSelection_ = false;
    QPointer<common::ChooserGridView> collectionView_;
    QPointer<QProgressBar> activityIndicator_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace composer_view
