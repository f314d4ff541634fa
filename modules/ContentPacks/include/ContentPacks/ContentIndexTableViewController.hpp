#pragma once

#include <ContentPacks/CloudKitContentManager.hpp>

#include <AssetInfo/AssetInfo.hpp>

#include <platform/reactive/Subjects.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <QListWidget>

namespace content_packs {

class ContentIndexTableViewCell;

// The catalogue of content packs: title, picture and description of each; choosing one opens its page.
class ContentIndexTableViewController final : public platform::ui::ViewController, public ContentManagerDelegate {
public:
    ContentIndexTableViewController(platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject,
        std::shared_ptr<ContentManager> contentManager = CloudKitContentManager::shared());

    void contentsAppended(const std::vector<int>& rows) override;
    void selectRow(int row);

    [[nodiscard]] QListWidget* tableView() const { return tableView_; }
    [[nodiscard]] ContentIndexTableViewCell* cellAt(int row) const;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void insertRow(int row);
    // Takes in the packs that came while the catalogue was not listening.
    void reloadRows();

    platform::reactive::PublishSubject<asset_info::AssetInfo> _addAssetSubject;
    std::shared_ptr<ContentManager> _contentManager;
    QPointer<QListWidget> tableView_;
};

} // namespace content_packs
