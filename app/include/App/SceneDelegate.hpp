#pragma once

#include "App/MainWindow.hpp"

#include <AppFeature/ApplicationEnvironment.hpp>
#include <AppFeature/UserActivity.hpp>

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace app_feature {
class MainNavigationController;
}
namespace persistent_store {
class PersistentStore;
}
namespace platform::settings {
class UserDefaults;
}

namespace app {

// What the window is built from.
struct SceneServices {
    // What the window's screens are built with.
    app_feature::ApplicationEnvironment environment;
    // Asked whether the earlier generation's store waits to be converted.
    persistent_store::PersistentStore* store = nullptr;
    // The first run of a new version (or the very first run) restores nothing.
    std::function<bool()> isNewAppVersion {};
    std::function<bool()> isDemoMode {};
    std::function<bool()> hidePropLibrary {};
    // Caches, where the prop library keeps its thumbnails; none when it cannot be worked out.
    std::function<std::optional<QString>()> cachesFolder {};
    // Where the open screens are kept between runs.
    QString activityFile {};
    // Where the window's size, position and maximised state are kept between runs; none keeps nothing.
    platform::settings::UserDefaults* windowSettings = nullptr;

    // The application's own: the standard environment, the shared store and settings, the folders.
    [[nodiscard]] static SceneServices standard();
};

// The main window's life: built with the navigation at its root, the open screens of the last run restored and
// its place and size of the last run given back before it first shows; on every activation the demo overlay
// follows the setting and the prop library's thumbnails go while the library is hidden; the open screens and the
// window's place are saved whenever the application goes inactive, the window closes or the application quits.
// Main thread.
class SceneDelegate : public QObject {
    Q_OBJECT

public:
    explicit SceneDelegate(SceneServices services);
    ~SceneDelegate() override;

    // Builds and shows the window. `connectionActivity` (given on the command line) wins over the saved one.
    void willConnect(const std::optional<app_feature::UserActivity>& connectionActivity);
    [[nodiscard]] app_feature::UserActivity stateRestorationActivity() const;
    // Writes the activity to its file and the window's place to the settings; false when there is no window yet
    // or the activity's file cannot be written.
    bool saveStateRestorationActivity() const;
    void sceneDidBecomeActive();

    [[nodiscard]] MainWindow* window() const { return window_.get(); }
    [[nodiscard]] app_feature::MainNavigationController* navigationController() const { return navigation_.get(); }

private:
    SceneServices services_;
    std::unique_ptr<MainWindow> window_;
    std::shared_ptr<app_feature::MainNavigationController> navigation_;
};

// Removes Caches/"PropThumbnails" with everything in it; nothing there does nothing. A failure is logged.
void removePropThumbnails(const QString& cachesFolder);

} // namespace app
