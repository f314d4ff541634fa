#pragma once

#include <PropLibraryView/CloudKitPropLibraryManager.hpp>
#include <PropLibraryView/PropLibraryCollectionViewController.hpp>

#include <AssetInfo/AssetInfo.hpp>
#include <Common/ChooserCloseControl.hpp>

#include <platform/reactive/Subjects.hpp>
#include <platform/ui/ViewController.hpp>

#include <QLineEdit>
#include <QPointer>

namespace platform::settings {
class UserDefaults;
}

namespace prop_library_view {

// The prop library screen: a tag filter above the grid of props. The filter applies when editing ends (Return
// or leaving the field), in lower case; the last filter is remembered under "propLibrarySearchString".
class PropLibraryViewController final : public platform::ui::ViewController {
public:
    static inline const QString searchStringKey = QStringLiteral("propLibrarySearchString");
    static constexpr int searchBarHeight = 44;

    PropLibraryViewController(platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject,
        common::ChooserCloseCallback closeCallback);
    PropLibraryViewController(platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject,
        common::ChooserCloseCallback closeCallback, CloudKitPropLibraryManager& manager,
        platform::settings::UserDefaults& defaults);

    [[nodiscard]] QLineEdit* searchBar() const { return searchBar_; }
    [[nodiscard]] const std::shared_ptr<PropLibraryCollectionViewController>& propLibraryCollectionViewController() const
    {
        return propLibraryCollectionViewController_;
    }
    [[nodiscard]] QPushButton* closeButton() const { return closeControl_.button(); }

    // The field's text in lower case becomes the manager's search string.
    void updateSearchString(const QString& text);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    CloudKitPropLibraryManager& manager_;
    platform::settings::UserDefaults& defaults_;
    common::ChooserCloseControl closeControl_;
    std::shared_ptr<PropLibraryCollectionViewController> propLibraryCollectionViewController_;
    QPointer<QWidget> containerView_;
    QPointer<QLineEdit> searchBar_;
};

} // namespace prop_library_view
