#pragma once

#include <GalleryView/ButtonAction.hpp>
#include <GalleryView/GalleryCollectionViewCell.hpp>
#include <GalleryView/GridLayout.hpp>

#include <Model/GalleryDocument.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;

namespace common {
class NotificationCenter;
}
namespace persistent_store {
class PersistentStore;
}

namespace gallery_view {

// The grid of project cards: the main store's projects (tutorials left out), newest first, narrowed by the
// search's tag words, in as many columns as the width allows. Only the cards in view exist; cards scrolled
// away are reused. Clicking a card (or Return on the selected one) opens the project through the gallery
// screen; arrows move the selection, Delete asks to delete, the context menu offers the four operations.
// Main thread.
class GalleryCollectionViewController : public platform::ui::ViewController, public GalleryCollectionViewCellDelegate {
    Q_OBJECT

public:
    GalleryCollectionViewController(persistent_store::PersistentStore& store, common::NotificationCenter& center);
    ~GalleryCollectionViewController() override;

    std::shared_ptr<ButtonAction> deleteAction;
    std::shared_ptr<ButtonAction> duplicateAction;
    std::shared_ptr<ButtonAction> exportAction;
    std::shared_ptr<ButtonAction> viewAction;
    std::optional<QString> searchStr;

    [[nodiscard]] const std::vector<model::GalleryDocument>& galleryDocuments() const { return galleryDocuments_; }
    [[nodiscard]] const std::vector<model::GalleryDocument>& filteredDocuments() const { return filteredDocuments_; }

    // Replaces the projects from the store; the grid is left as it is until applyFilter().
    void reloadGalleryDocuments();
    // Recomputes the shown projects and reloads the grid.
    void applyFilter();
    [[nodiscard]] bool isExcludedByFilter(const model::GalleryDocument& document) const;
    // A new project first; when the search would hide it, the search goes and everything shows.
    void insertGalleryDocument(const model::GalleryDocument& document);
    void removeGalleryDocument(const QUuid& id);
    // Fits the card size and spacing to the width; true when either changed.
    bool updateItemSize(double width);
    [[nodiscard]] const GridLayout& layout() const { return layout_; }

    // Opens the shown project at the index through the gallery screen.
    void selectItem(int index);
    [[nodiscard]] std::optional<int> selectedIndex() const { return selectedIndex_; }

    [[nodiscard]] std::vector<GalleryCollectionViewCell*> visibleCells() const override;
    [[nodiscard]] GalleryCollectionViewCell* cellForItem(int index) const;
    [[nodiscard]] QScrollArea* scrollArea() const { return scrollArea_; }
    // How many times every card was configured anew.
    [[nodiscard]] int fullReloadCount() const { return fullReloadCount_; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleThumbnailUpdated(const QVariantMap& userInfo);
    void reloadData();
    void applyBackground();
    void layoutCells();
    [[nodiscard]] QRect frameForItem(int index) const;
    void recycle(int index);
    void configure(GalleryCollectionViewCell& cell, int index);
    void moveSelection(int step);
    void showContextMenu(int index, const QPoint& globalPosition);
    [[nodiscard]] std::optional<int> indexAt(const QPoint& contentPosition) const;

    persistent_store::PersistentStore& store_;
    std::vector<model::GalleryDocument> galleryDocuments_;
    std::vector<model::GalleryDocument> filteredDocuments_;
    platform::reactive::DisposeBag galleryThumbnailUpdatedObserver_;
    GridLayout layout_ = GridLayout { 1, QSize(375, 174), 8 };
    QScrollArea* scrollArea_ = nullptr;
    QWidget* contentView_ = nullptr;
    std::map<int, GalleryCollectionViewCell*> visibleCells_;
    std::vector<GalleryCollectionViewCell*> reusableCells_;
    std::optional<int> selectedIndex_;
    int fullReloadCount_ = 0;
    bool applyingBackground_ = false;
};

} // namespace gallery_view
