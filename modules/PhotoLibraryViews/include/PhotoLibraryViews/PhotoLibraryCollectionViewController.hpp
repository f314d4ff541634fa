#pragma once

#include <PhotoLibraryViews/PhotoGridView.hpp>
#include <PhotoLibraryViews/PhotoLibraryAccess.hpp>
#include <PhotoLibraryViews/PhotoLibraryRequester.hpp>

#include <AssetInfo/AssetInfo.hpp>

#include <platform/async/Promise.hpp>
#include <platform/reactive/Subjects.hpp>
#include <platform/ui/SwipeGestureRecognizer.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>

namespace photo_library_views {

// Closes the chooser the browser is part of; settles once it is closed.
using CloseCallback = std::function<platform::async::Promise<void>()>;

// The assets of one list as a grid of square thumbnails, newest first. Picking an item fetches its full image or
// movie (a ring over the item shows the progress) and publishes it on the add-asset subject. Embedded in a
// chooser, Done, a swipe right, Escape or Alt+Left close the chooser; presented on its own, Cancel dismisses it
// and so does picking.
class PhotoLibraryCollectionViewController final : public platform::ui::ViewController {
public:
    static constexpr int layoutItemSide = 90;

    PhotoLibraryCollectionViewController(PhotoLibraryAccess access, platform::photos::FetchResultPtr fetchResult,
        platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject, CloseCallback closeCallback);
    ~PhotoLibraryCollectionViewController() override;

    [[nodiscard]] PhotoGridView* gridView() const { return gridView_; }
    [[nodiscard]] const platform::photos::FetchResultPtr& fetchResult() const { return _fetchResult; }
    [[nodiscard]] std::optional<int> requestedItem() const { return _requestedIndexPath; }
    [[nodiscard]] QSize thumbnailSize() const { return _thumbnailSize; }
    [[nodiscard]] QRectF previousPreheatRect() const { return _previousPreheatRect; }
    // The grid's own thumbnail manager, which also keeps the thumbnails made ahead of scrolling.
    [[nodiscard]] const platform::photos::CachingImageManager& imageManager() const { return *_imageManager; }
    [[nodiscard]] QPushButton* closeButton() const { return closeButton_; }

    // Columns of about 92 points across a parent of width W: the item side and the left and right inset. At least
    // one column of at least one point, whatever the width.
    struct ItemLayout {
        int columns = 1;
        int side = 1;
        int horizontalInset = 0;
    };
    [[nodiscard]] static ItemLayout itemLayout(int width);

    // The library changed: applied on the main thread, ignored unless access is authorised.
    void handleLibraryChange(const platform::photos::LibraryChange& change);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

private:
    void updateItemSize();
    void configureCell(PhotoLibraryAssetCollectionViewCell& cell, int index);
    void updateCachedAssets();
    void resetCachedAssets();
    void hideProgressRing(int index);
    void didSelectItem(int index);
    void close();
    [[nodiscard]] platform::photos::RequestProgressHandler progressHandler(int index);
    [[nodiscard]] bool isEmbedded() const;

    PhotoLibraryAccess access_;
    PhotoLibraryRequester _requester;
    std::shared_ptr<platform::photos::CachingImageManager> _imageManager;
    QRectF _previousPreheatRect;
    platform::reactive::PublishSubject<asset_info::AssetInfo> _addAssetSubject;
    CloseCallback _closeCallback;
    QSize _thumbnailSize;
    std::optional<int> _requestedIndexPath;
    bool _shouldCloseAfterSelection = false;
    platform::photos::FetchResultPtr _fetchResult;
    QPointer<PhotoGridView> gridView_;
    QPointer<QPushButton> closeButton_;
    std::unique_ptr<platform::ui::SwipeGestureRecognizer> swipeRight_;
    platform::photos::ChangeObserverRegistration registration_;
    // Held weakly by work that finishes on the main queue after the grid may be gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace photo_library_views
