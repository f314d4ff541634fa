#pragma once

#include <platform/reactive/Disposable.hpp>

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace common {
class NotificationCenter;
}
namespace help_view {
class HelpSettings;
}
namespace persistent_store {
class PersistentStore;
}
namespace platform::cloud {
class Database;
}

namespace app {

// The steps of the launch sequence, in their order.
enum class LaunchStep {
    valueTransformers,
    crashReporter,
    mainQueueMarker,
    gpuState,
    audioSession,
    orientation,
    remoteNotifications,
    archiveClassNames,
    webCaches,
};

// What a remote notification's handler reports when it is done.
enum class FetchResult { newData = 0, noData = 1 };

// What the launch sequence works with.
struct LaunchServices {
    // Where crash reports are written.
    QString crashReportsFolder;
    // Why the default audio output cannot be used; none when it can.
    std::function<std::optional<QString>()> audioOutputProblem;
    // The record store whose query notifications reach the help screens.
    std::shared_ptr<platform::cloud::Database> database;
    help_view::HelpSettings* helpSettings = nullptr;
    common::NotificationCenter* center = nullptr;
    // Told after each step, whether it succeeded or not.
    std::function<void(LaunchStep)> stepFinished;

    // The application's own: the data folder, the desktop's audio devices, the application's public database,
    // the shared help settings and the default notification centre.
    [[nodiscard]] static LaunchServices standard();
};

// Prepares the process-wide services the screens take for granted, and turns the record store's query
// notifications into the new-tutorial badge and an in-process notification. Main thread.
class AppDelegate {
public:
    explicit AppDelegate(LaunchServices services);
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;
    ~AppDelegate();

    // Runs every step in order; a failing step is logged and the next one runs all the same. Always true.
    bool didFinishLaunching();
    // Saves the main store (a failure is logged by the store).
    void willTerminate(persistent_store::PersistentStore& store);
    // A notification of the record store: a query notification switches the badge on when a record was created
    // or updated (never off) and is posted as "com.plumo.TutorialNotificationReceived"; anything else is only
    // acknowledged. The completion runs exactly once, before this returns.
    void didReceiveRemoteNotification(const QVariant& notification, const std::function<void(FetchResult)>& completion);

private:
    void runStep(LaunchStep step, const std::function<void()>& work);

    LaunchServices services_;
    // Deliveries already handed to the main queue check that the delegate is still there.
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
    platform::reactive::DisposeBag notificationSubscription_;
};

} // namespace app
