#include "App/SceneDelegate.hpp"

#include "App/ActivityFile.hpp"
#include "App/WindowPlacement.hpp"

#include <AppFeature/ApplicationEnvironment.hpp>
#include <AppFeature/MainNavigationController.hpp>
#include <GalleryView/GalleryViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <Common/DebugLog.hpp>
#include <Common/Directories.hpp>
#include <DemoOverlayView/DemoOverlayView.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/files/FileRemoval.hpp>
#include <platform/files/FilesError.hpp>
#include <platform/files/StandardFolders.hpp>
#include <platform/settings/UserDefaults.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QDir>

namespace app {

namespace {

const QString windowGeometryKey = QStringLiteral("windowGeometry");

QString standardActivityFile()
{
    try {
        return QDir(platform::files::applicationSupportFolder()).filePath(QStringLiteral("activity.json"));
    } catch (const platform::files::FilesException& error) {
        common::debugLog(common::DLogWarningLevel::error, QStringLiteral("ERROR: ") + QString::fromUtf8(error.what()));
        return {};
    }
}

} // namespace

SceneServices SceneServices::standard()
{
    SceneServices services { .environment = app_feature::standardApplicationEnvironment() };
    services.store = &persistent_store::PersistentStore::shared();
    services.isNewAppVersion = [] { return app_settings::AppSettings::shared().isNewAppVersion(); };
    services.isDemoMode = [] { return app_settings::AppSettings::shared().isDemoMode(); };
    services.hidePropLibrary = [] { return app_settings::AppSettings::shared().hidePropLibrary(); };
    services.cachesFolder = []() -> std::optional<QString> {
        if (const std::optional<QUrl> folder = common::Directories::shared().cachesDirectoryURL()) {
            return folder->toLocalFile();
        }
        return std::nullopt;
    };
    services.activityFile = standardActivityFile();
    services.windowSettings = &platform::settings::UserDefaults::standard();
    return services;
}

SceneDelegate::SceneDelegate(SceneServices services)
    : services_(std::move(services))
{
}

SceneDelegate::~SceneDelegate() = default;

void SceneDelegate::willConnect(const std::optional<app_feature::UserActivity>& connectionActivity)
{
    navigation_ = app_feature::MainNavigationController::make(services_.environment);
    window_ = std::make_unique<MainWindow>();
    window_->host().setRootViewController(navigation_);
    QObject::connect(window_.get(), &MainWindow::closing, this, [this] { saveStateRestorationActivity(); });

    if (!services_.isNewAppVersion()) {
        const std::optional<app_feature::UserActivity> activity = connectionActivity
            ? connectionActivity
            : (services_.activityFile.isEmpty() ? std::nullopt : readActivityFile(services_.activityFile));
        if (activity) {
            navigation_->restore(*activity);
        }
    }
    // The gallery exists now, so the earlier generation's store can be handed to it before it first appears.
    if (services_.store != nullptr && services_.store->needsLegacyMigration()) {
        navigation_->gallery().performMigration = true;
    }
    bool placed = false;
    if (services_.windowSettings != nullptr) {
        if (const std::optional<QByteArray> placement = services_.windowSettings->data(windowGeometryKey)) {
            placed = restorePlacement(*window_, *placement);
        }
    }
    if (!placed) {
        fitFirstSize(*window_);
    }
    refitWhenFramed(*window_);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

app_feature::UserActivity SceneDelegate::stateRestorationActivity() const
{
    return navigation_ ? navigation_->stateRestorationActivity() : app_feature::UserActivity {};
}

bool SceneDelegate::saveStateRestorationActivity() const
{
    if (!navigation_) {
        return false;
    }
    if (services_.windowSettings != nullptr && window_) {
        services_.windowSettings->setData(windowGeometryKey, savedPlacement(*window_));
    }
    return !services_.activityFile.isEmpty() && writeActivityFile(services_.activityFile, stateRestorationActivity());
}

void SceneDelegate::sceneDidBecomeActive()
{
    if (services_.isDemoMode()) {
        demo_overlay_view::DemoOverlayView::show();
    } else if (demo_overlay_view::DemoOverlayView::current() != nullptr) {
        demo_overlay_view::DemoOverlayView::hide();
    }
    if (services_.hidePropLibrary()) {
        if (const std::optional<QString> caches = services_.cachesFolder()) {
            removePropThumbnails(*caches);
        }
    }
}

void removePropThumbnails(const QString& cachesFolder)
{
    const QString thumbnails = QDir(cachesFolder).filePath(QStringLiteral("PropThumbnails"));
    if (const std::error_code error = platform::files::removeItemIfExists(thumbnails)) {
        common::debugLog(common::DLogWarningLevel::error, QString::fromStdString(error.message()));
    }
}

} // namespace app
