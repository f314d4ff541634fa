#pragma once

#include <GalleryView/GalleryCollectionViewController.hpp>
#include <GalleryView/GalleryEnvironment.hpp>

#include <AppNavigationManager/AppNavigationManager.hpp>
#include <HelpView/ReferenceViewProvider.hpp>
#include <HelpView/WelcomeViewController.hpp>
#include <Model/CompositionDocument.hpp>
#include <Model/GalleryDocument.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/ViewController.hpp>

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QLineEdit>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>


namespace gallery_view {

// The home screen: a header with help (and its "New" badge), settings, the tag search and the new-project
// menu, over the grid of project cards. It tidies the store when it appears, converts the earlier generation's
// store or greets a new user on its first appearance, and runs the operations on projects. Everything it
// presents ends with the floating tutorial player in front. Main thread.
class GalleryViewController : public platform::ui::ViewController,
                              public help_view::ReferenceViewProvider,
                              public help_view::WelcomeViewControllerDelegate {
    Q_OBJECT

public:
    explicit GalleryViewController(GalleryEnvironment environment);
    ~GalleryViewController() override;

    std::weak_ptr<app_navigation_manager::AppNavigationManager> appNavigationManager;
    // Set at launch when the earlier generation's store waits to be converted.
    bool performMigration = false;

    [[nodiscard]] QWidget* referenceView() const override { return tutorialReferenceView_; }
    void welcomeViewControllerDidTapLater() override;
    void welcomeViewControllerDidTapStart() override;

    // Presents through the base presentation and brings the floating tutorial player to the front after.
    void presentFromGallery(const std::shared_ptr<platform::ui::ViewController>& controller, bool animated,
        std::function<void()> completion = {});

    void openGalleryDocument(const model::GalleryDocument& document);
    void showNewProjectMenu();
    void createNewProject();
    void showWhatsNew();
    void showHelp();
    void showSettings();

    // Operations on one project (by id); each calls `finished` when its part on the main thread is over.
    void deleteProject(const QUuid& id, std::function<void()> finished);
    void duplicateProject(const QUuid& id, std::function<void()> finished);
    void exportProject(const QUuid& id, QPushButton* sourceButton, std::function<void()> finished);
    void viewProject(const QUuid& id, std::function<void()> finished);
    void presentImportPicker();
    // Imports a package the user chose (with the picker or by dropping it), read from a copy in our own folder.
    void importChosenFile(const QString& chosen);
    void importProject(const QString& path);
    // As importProject, and `settled` runs once the import has ended either way.
    void importProject(const QString& path, std::function<void()> settled);

    // Search: applied when editing ends (Return or leaving the field).
    void searchBarTextDidEndEditing();
    void updateUserActivityState(QVariantMap& userInfo) const;
    void restoreSearch(const std::optional<QVariantMap>& userInfo);
    void encodeRestorableState(QVariantMap& coder) const;
    void decodeRestorableState(const QVariantMap& coder);

    [[nodiscard]] GalleryCollectionViewController& galleryCollectionViewController() const
    {
        return *galleryCollectionViewController_;
    }
    [[nodiscard]] QLineEdit* searchBar() const { return searchBar_; }
    [[nodiscard]] platform::ui::Button* addButton() const { return addButton_; }
    [[nodiscard]] platform::ui::Button* helpButton() const { return helpButton_; }
    [[nodiscard]] platform::ui::Button* settingsButton() const { return settingsButton_; }
    [[nodiscard]] QLabel* badgeLabel() const { return badgeLabel_; }
    [[nodiscard]] QWidget* headerView() const { return headerView_; }
    [[nodiscard]] bool isInitialized() const { return isInitialized_; }
    [[nodiscard]] bool isMigrating() const { return isMigrating_; }
    // The alert or menu the screen shows now, if any.
    [[nodiscard]] QMessageBox* presentedAlert() const { return presentedAlert_; }
    [[nodiscard]] QMenu* presentedMenu() const { return presentedMenu_; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] std::optional<model::GalleryDocument> lookUp(const QUuid& id) const;
    [[nodiscard]] model::CompositionDocument loadProject(const model::GalleryDocument& document) const;
    void stampLastEdited(const model::GalleryDocument& document) const;
    void showFailureAlert(const QString& message);
    void showAlert(std::unique_ptr<QMessageBox> alert, std::function<void(bool accepted)> answered = {});
    void showExportFailure(const std::exception_ptr& error);
    void showShareSheet(const QString& path, const std::optional<QString>& title, QPushButton* sourceButton);
    void layoutHeader();
    void handleElementDocumentEdited(const QVariantMap& userInfo);

    GalleryEnvironment environment_;
    platform::reactive::DisposeBag disposeBag_;
    QPointer<platform::ui::Button> addButton_;
    std::shared_ptr<GalleryCollectionViewController> galleryCollectionViewController_;
    QPointer<QLineEdit> searchBar_;
    QPointer<QWidget> tutorialReferenceView_;
    QPointer<QWidget> headerView_;
    QPointer<platform::ui::Button> helpButton_;
    QPointer<platform::ui::Button> settingsButton_;
    QPointer<QLabel> badgeLabel_;
    QPointer<QMessageBox> presentedAlert_;
    QPointer<QMenu> presentedMenu_;
    bool isInitialized_ = false;
    bool isMigrating_ = false;
    platform::reactive::DisposeBag galleryDocumentEditorObserver_;
    platform::reactive::DisposeBag tutorialIndicatorObserver_;
};

} // namespace gallery_view
