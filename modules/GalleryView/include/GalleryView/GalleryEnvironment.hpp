#pragma once

#include <Corvale/PackageServices.hpp>

#include <platform/ui/ViewController.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace app_settings {
class AppSettings;
}
namespace common {
class NotificationCenter;
}
namespace help_view {
class HelpSettings;
}

namespace gallery_view {

// What the gallery works with besides its own screens: the application shell gives its own, tests sandboxed ones.
struct GalleryEnvironment {
    // The store, folders and workers of the projects, and the exports and import of packages.
    std::function<corvale::PackageServices()> packageServices;
    common::NotificationCenter* center = nullptr;
    app_settings::AppSettings* settings = nullptr;
    help_view::HelpSettings* helpSettings = nullptr;
    // Demo mode exports projects as JSON archives instead of packages.
    std::function<bool()> isDemoMode;
    // The Documents folder; none when it cannot be worked out.
    std::function<std::optional<QString>()> documentsFolder;

    // The screen that converts the earlier generation's store; none: the conversion is not available and a
    // request for it is dropped like a missing earlier store.
    std::function<std::shared_ptr<platform::ui::ViewController>()> makeMigrationViewController;
    // The tutorial index, told who opens projects and where players dock.
    std::function<std::shared_ptr<platform::ui::ViewController>(platform::ui::ViewController& gallery)> makeHelp;
    // Presents the application's settings from the gallery.
    std::function<void(platform::ui::ViewController& gallery)> presentSettings;
    // The what's-new book; none when it cannot be built.
    std::function<std::shared_ptr<platform::ui::ViewController>()> whatsNew;
    // Shows the onboarding tutorial in a floating player docked against the view.
    std::function<void(QWidget* referenceView)> showOnboardingTutorial;
    // Brings a floating tutorial player, if one is shown, to the front; and docks it against a view (none:
    // undocked).
    std::function<void()> bringFloatingPlayerToFront;
    std::function<void(QWidget* referenceView)> dockFloatingPlayer;
    // Asks for the project package to import; none when the user cancelled.
    std::function<std::optional<QString>(QWidget* parent)> chooseImportFile;
    // The folder that imported files are copied into while they are read.
    QString temporaryFolder;
};

} // namespace gallery_view
