#pragma once

#include <AppFeature/ApplicationEnvironment.hpp>
#include <AppFeature/UserActivity.hpp>

#include <AppNavigationManager/AppNavigationManager.hpp>
#include <GalleryView/GalleryEnvironment.hpp>

#include <platform/ui/NavigationController.hpp>

#include <QMessageBox>
#include <QPointer>
#include <QVariantMap>

#include <memory>

namespace gallery_view {
class GalleryViewController;
}

namespace app_feature {

// The window's root: the gallery at the bottom, projects opened above it in the editor or the project view. It is
// the navigation every screen opens projects through, writes which screens are open into the window's activity
// and rebuilds the stack from it at the next start. Main thread.
class MainNavigationController final : public platform::ui::NavigationController,
                                       public app_navigation_manager::AppNavigationManager {
    Q_OBJECT

public:
    // The gallery at the root, opening its projects through the controller; no navigation bar. Every screen is
    // built with the environment's services.
    [[nodiscard]] static std::shared_ptr<MainNavigationController> make(ApplicationEnvironment environment);

    [[nodiscard]] gallery_view::GalleryViewController& gallery() const { return *gallery_; }

    // Shows the editor for a stored document, in the store that holds it; a document that is not stored, or
    // whose store is not open, gets the failure alert instead.
    void openComposer(const model::CompositionDocument& document) override;
    void openProjectView(const model::CompositionDocument& document) override;

    // Rebuilds the stack from an activity, without animation: the gallery's search first, then the project view
    // and the editor above it on the recorded document. Whatever cannot be found leaves the gallery alone.
    void restore(const UserActivity& activity);

    // Which screens are open (both flags are always written).
    void updateUserActivityState(QVariantMap& userInfo) const;
    // The activity the window saves: this controller's entries, then every screen's, bottom first.
    [[nodiscard]] UserActivity stateRestorationActivity() const;

    // The failure alert shown, if any.
    [[nodiscard]] QMessageBox* presentedAlert() const { return presentedAlert_; }

    explicit MainNavigationController(ApplicationEnvironment environment);
    ~MainNavigationController() override;

protected:
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

private:
    [[nodiscard]] std::shared_ptr<platform::ui::ViewController> makeComposer(
        const model::CompositionDocument& document, const QString& storeIdentifier) const;
    [[nodiscard]] std::shared_ptr<platform::ui::ViewController> makeProjectView(
        const model::CompositionDocument& document);
    void showFailure(std::unique_ptr<QMessageBox> alert);

    ApplicationEnvironment environment_;
    std::shared_ptr<gallery_view::GalleryViewController> gallery_;
    QPointer<QMessageBox> presentedAlert_;
};

} // namespace app_feature
