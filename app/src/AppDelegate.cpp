#include "App/AppDelegate.hpp"

#include <Common/DebugLog.hpp>
#include <Common/Names.hpp>
#include <Common/NotificationCenter.hpp>
#include <CoreDataModel/ValueTransformers.hpp>
#include <Drawing/LegacyArchiveClassNames.hpp>
#include <HelpView/HelpSettings.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/cloud/Container.hpp>
#include <platform/cloud/Database.hpp>
#include <platform/diagnostics/CrashReporter.hpp>
#include <platform/files/FilesError.hpp>
#include <platform/files/StandardFolders.hpp>

#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>

namespace app {

namespace {

void logError(const QString& text)
{
    common::debugLog(common::DLogWarningLevel::error, text);
}

QString standardCrashReportsFolder()
{
    try {
        return QDir(platform::files::applicationSupportFolder()).filePath(QStringLiteral("Crash Reports"));
    } catch (const platform::files::FilesException& error) {
        logError(QStringLiteral("ERROR: ") + QString::fromUtf8(error.what()));
        return {};
    }
}

} // namespace

LaunchServices LaunchServices::standard()
{
    LaunchServices services;
    services.crashReportsFolder = standardCrashReportsFolder();
    services.audioOutputProblem = []() -> std::optional<QString> {
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            return QStringLiteral("no audio output device");
        }
        return std::nullopt;
    };
    services.database = platform::cloud::applicationPublicDatabase();
    services.helpSettings = &help_view::HelpSettings::shared();
    services.center = &common::NotificationCenter::defaultCenter();
    return services;
}

AppDelegate::AppDelegate(LaunchServices services)
    : services_(std::move(services))
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::runStep(LaunchStep step, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        logError(QStringLiteral("ERROR: ") + QString::fromUtf8(error.what()));
    }
    if (services_.stepFinished) {
        services_.stepFinished(step);
    }
}

bool AppDelegate::didFinishLaunching()
{
    // Every store opened from here on finds the transformers its transformable attributes name.
    runStep(LaunchStep::valueTransformers, [] { static_cast<void>(core_data_model::valueTransformers()); });
    runStep(LaunchStep::crashReporter, [this] {
        if (!platform::diagnostics::startCrashReporter(services_.crashReportsFolder)) {
            logError(QStringLiteral("ERROR: crash reports cannot be written to ") + services_.crashReportsFolder);
        }
    });
    runStep(LaunchStep::mainQueueMarker, [] { common::markMainQueue(); });
    runStep(LaunchStep::gpuState, [] { static_cast<void>(metal_globals::MetalGlobals::shared()); });
    runStep(LaunchStep::audioSession, [this] {
        // The desktop has no audio session to configure; what matters is that sound can be played.
        if (const std::optional<QString> problem = services_.audioOutputProblem()) {
            common::debugLog(common::DLogWarningLevel::error, QStringLiteral("AUDIO SESSION ERROR: ") + *problem);
        }
    });
    // Desktop windows have no device orientation to follow.
    runStep(LaunchStep::orientation, [] { });
    runStep(LaunchStep::remoteNotifications, [this] {
        if (!services_.database) {
            return;
        }
        services_.database->notifications()
            .subscribe([this, alive = std::weak_ptr<const int>(lifetime_)](
                           const platform::cloud::QueryNotification& notification) {
                // Deliveries come on the store's queues; the badge and the centre live on the main queue.
                platform::async::MainQueue::async([this, alive, notification] {
                    if (!alive.expired()) {
                        didReceiveRemoteNotification(QVariant::fromValue(notification), [](FetchResult) { });
                    }
                });
            })
            .disposed(notificationSubscription_);
    });
    runStep(LaunchStep::archiveClassNames, [] { drawing::registerDrawingArchiveClassNames(); });
    // The web views use an off-the-record profile that keeps no caches, and the engine starts with the first
    // web view, so there is nothing to remove here.
    runStep(LaunchStep::webCaches, [] { });
    return true;
}

void AppDelegate::willTerminate(persistent_store::PersistentStore& store)
{
    static_cast<void>(store.save(store.mainStoreIdentifier()));
}

void AppDelegate::didReceiveRemoteNotification(
    const QVariant& notification, const std::function<void(FetchResult)>& completion)
{
    if (notification.metaType() != QMetaType::fromType<platform::cloud::QueryNotification>()) {
        completion(FetchResult::noData);
        return;
    }
    using Reason = platform::cloud::QueryNotification::Reason;
    const Reason reason = notification.value<platform::cloud::QueryNotification>().reason;
    help_view::HelpSettings& help = *services_.helpSettings;
    help.setNewTutorialIndicatorVisible(
        reason == Reason::recordCreated || reason == Reason::recordUpdated || help.isNewTutorialIndicatorVisible());
    services_.center->post(common::NotificationName::tutorialNotificationReceived, this,
        { { common::tutorialNotificationKey.toString(), notification } });
    completion(FetchResult::newData);
}

} // namespace app
