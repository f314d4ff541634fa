#pragma once

#include <PhotoLibraryViews/PhotoLibraryCollectionViewController.hpp>
#include <PhotoLibraryViews/PhotoLibraryManager.hpp>

#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QProgressBar>
#include <QTreeWidget>

namespace photo_library_views {

class PhotoCollectionsTableViewCell;

// The first screen of the photo browser: the library's albums with items, in three sections (kinds of media, the
// user's albums, shared albums), each row with the newest item's thumbnail, the title and the count. Choosing a
// row opens the album's grid. Every change of the library rebuilds the list.
class PhotoCollectionsTableViewController final : public platform::ui::ViewController {
public:
    enum class Section { media, album, cloud };
    static constexpr std::array<Section, 3> allSections { Section::media, Section::album, Section::cloud };

    PhotoCollectionsTableViewController(PhotoLibraryManager& photoLibraryManager,
        platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject, CloseCallback closeCallback);

    // Lists the albums again and shows them; the completion runs also when the list is gone by then.
    void reloadCollections(std::function<void()> completion = {});
    void showCollection(Section section, int row);
    void closeChooser();

    [[nodiscard]] const std::vector<PhotoLibraryCollectionInfo>& items(Section section) const;
    [[nodiscard]] static QString titleForHeader(Section section);
    [[nodiscard]] QTreeWidget* tableView() const { return tableView_; }
    [[nodiscard]] PhotoCollectionsTableViewCell* cellAt(Section section, int row) const;
    [[nodiscard]] bool isActivityIndicatorShown() const;
    [[nodiscard]] QPushButton* closeButton() const { return closeButton_; }

    // The rows of every section from one listing of the library: albums with at least one item.
    using Snapshot = std::array<std::vector<PhotoLibraryCollectionInfo>, 3>;
    [[nodiscard]] static Snapshot makeSnapshot(platform::photos::FolderPhotoLibrary& library);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void apply(Snapshot snapshot);
    [[nodiscard]] bool isEmbedded() const;

    PhotoLibraryAccess access_;
    platform::reactive::PublishSubject<asset_info::AssetInfo> _addAssetSubject;
    CloseCallback _closeCallback;
    std::shared_ptr<platform::photos::CachingImageManager> _imageManager;
    Snapshot snapshot_;
    QPointer<QTreeWidget> tableView_;
    QPointer<QProgressBar> activityIndicator_;
    QPointer<QPushButton> closeButton_;
    std::unique_ptr<platform::ui::SwipeGestureRecognizer> swipeRight_;
    platform::photos::ChangeObserverRegistration registration_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace photo_library_views
