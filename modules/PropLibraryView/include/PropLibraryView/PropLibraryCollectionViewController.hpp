#pragma once

#include <PropLibraryView/CloudKitPropLibraryManager.hpp>

#include <AssetInfo/AssetInfo.hpp>
#include <Common/ChooserCloseControl.hpp>
#include <Common/ChooserGridView.hpp>

#include <platform/reactive/Subjects.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

namespace prop_library_view {

class PropLibraryCollectionViewCell;

// The props as square thumbnails in columns of about 92 points. Choosing one fetches its payload and publishes
// it; a presented screen then closes, also when the fetch failed.
class PropLibraryCollectionViewController final : public platform::ui::ViewController,
                                                  public PropLibraryManagerDelegate {
public:
    PropLibraryCollectionViewController(CloudKitPropLibraryManager& manager,
        platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject,
        common::ChooserCloseCallback closeCallback);

    void propLibraryDidReload() override;
    void propLibraryDidInsertItems(const std::vector<int>& items) override;

    [[nodiscard]] common::ChooserGridView* collectionView() const { return collectionView_; }
    [[nodiscard]] PropLibraryCollectionViewCell* cellForItem(int index) const;
    [[nodiscard]] bool shouldCloseAfterSelection() const { return shouldCloseAfterSelection_; }
    void setShouldCloseAfterSelection(bool close) { shouldCloseAfterSelection_ = close; }
    // Escape or Alt+Left in the grid.
    std::function<void()> didRequestClose;
    void didSelectItem(int index);
    void updateItemSize();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

private:
    CloudKitPropLibraryManager& manager_;
    platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject_;
    common::ChooserCloseCallback closeCallback_;
    bool shouldCloseAfterSelection_ = false;
    QPointer<common::ChooserGridView> collectionView_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace prop_library_view
