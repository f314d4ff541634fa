#include <GalleryView/ApplicationScreens.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <GalleryView/ImportFileDialog.hpp>

#include <AppSettings/AppSettings.hpp>
#include <AppSettingsView/AppSettingsTableViewController.hpp>
#include <Corvale/WorkingFolders.hpp>
#include <Drawing/DrawingStoreData.hpp>
#include <HelpView/FloatingViewController.hpp>
#include <HelpView/TutorialIndexCollectionViewController.hpp>
#include <LegacyMigration/MigrationViewController.hpp>
#include <TutorialView/TutorialViewController.hpp>


namespace gallery_view {

GalleryEnvironment withApplicationScreens(GalleryEnvironment environment)
{
    environment.makeHelp = [](platform::ui::ViewController& screen) -> std::shared_ptr<platform::ui::ViewController> {
        auto index = std::make_shared<help_view::TutorialIndexCollectionViewController>();
        if (auto* gallery = dynamic_cast<GalleryViewController*>(&screen)) {
            index->appNavigationManager = gallery->appNavigationManager;
            index->referenceViewProvider
                = std::static_pointer_cast<GalleryViewController>(gallery->shared_from_this());
        }
        return index;
    };
    environment.presentSettings
        = [](platform::ui::ViewController& screen) { app_settings_view::AppSettingsTableViewController::present(screen); };
    environment.whatsNew = []() -> std::shared_ptr<platform::ui::ViewController> {
        return tutorial_view::TutorialViewController::whatsNew();
    };
    environment.showOnboardingTutorial
        = [](QWidget* referenceView) { help_view::FloatingViewController::showOnboardingTutorial(referenceView); };
    environment.bringFloatingPlayerToFront = [] {
        if (const auto player = help_view::FloatingViewController::current()) {
            player->bringToFront();
        }
    };
    environment.dockFloatingPlayer = [](QWidget* referenceView) {
        if (const auto player = help_view::FloatingViewController::current()) {
            player->setReferenceView(referenceView);
        }
    };
    environment.chooseImportFile = &chooseProjectPackageFile;
    if (environment.settings == nullptr) {
        // The migration keeps its attempts and progress beside the settings; without them it is not offered.
        return environment;
    }
    environment.makeMigrationViewController = [packageServices = environment.packageServices,
                                                  settings = environment.settings,
                                                  documentsFolder = environment.documentsFolder]()
        -> std::shared_ptr<platform::ui::ViewController> {
        const corvale::PackageServices services = packageServices();
        return std::make_shared<legacy_migration::MigrationViewController>(legacy_migration::MigrationServices {
            services.store, services.directories, services.dispatch, services.photoLibrary,
            drawing::drawingStoreDataProvider(), *settings, settings->userDefaults(), documentsFolder,
            corvale::workingFolderPattern(services.temporaryFolder, corvale::WorkingFolderKind::earlierStoreCopy) });
    };
    return environment;
}

} // namespace gallery_view
