#include "App/Application.hpp"

#include "AppTestSupport.hpp"
#include "ApplicationOfItsOwn.hpp"

#include <AppFeature/MainNavigationController.hpp>
#include <GalleryView/GalleryViewController.hpp>

#include <Common/Names.hpp>
#include <Common/NotificationCenter.hpp>
#include <CoreDataModel/ValueTransformers.hpp>
#include <HelpView/HelpSettings.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/cloud/Database.hpp>
#include <platform/cloud/FolderDatabase.hpp>
#include <platform/files/StandardFolders.hpp>
#include <platform/settings/UserDefaults.hpp>

#include <AssetInfo/AssetInfo.hpp>
#include <Worker/StoredSources.hpp>
#include <Worker/WorkerServices.hpp>

#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using app::FetchResult;
using app::LaunchStep;
using platform::cloud::QueryNotification;

const std::vector<LaunchStep> launchOrder { LaunchStep::valueTransformers, LaunchStep::crashReporter,
    LaunchStep::mainQueueMarker, LaunchStep::gpuState, LaunchStep::audioSession, LaunchStep::orientation,
    LaunchStep::remoteNotifications, LaunchStep::archiveClassNames, LaunchStep::webCaches };

bool mainStoreFileExists()
{
    return QFileInfo::exists(QDir(platform::files::applicationSupportFolder()).filePath(QStringLiteral("plumo3.sqlite")));
}

// Launch services of a test's own: a crash folder, help settings and a centre; the audio output works.
struct SandboxedLaunch {
    SandboxedLaunch()
    {
        help.setNewTutorialIndicatorVisible(false);
        services.crashReportsFolder = folder.filePath(QStringLiteral("Crash Reports"));
        services.audioOutputProblem = [] { return std::nullopt; };
        services.helpSettings = &help;
        services.center = &center;
        services.stepFinished = [this](LaunchStep step) { steps.push_back(step); };
    }

    QTemporaryDir folder;
    platform::settings::UserDefaults defaults { folder.filePath(QStringLiteral("help.ini")) };
    common::NotificationCenter center;
    help_view::HelpSettings help { defaults, center };
    app::LaunchServices services;
    std::vector<LaunchStep> steps;
};

TEST(Launch, AFailingAudioOutputStillFinishesEveryStepAndReturnsTrue)
{
    SandboxedLaunch launch;
    launch.services.audioOutputProblem = [] { return std::optional<QString>(QStringLiteral("refused")); };
    app::AppDelegate delegate(launch.services);
    EXPECT_TRUE(delegate.didFinishLaunching());
    EXPECT_EQ(launch.steps, launchOrder);
}

TEST(Launch, StepsRunInOrderAndTheTransformersBeforeTheStoreOpens)
{
    QTemporaryDir home;
    EXPECT_TRUE(app_test::passesInProcessOfItsOwn(QStringLiteral("LaunchOfItsOwn.*"), home.path()));
}

TEST(LaunchOfItsOwn, RecordsEachStepAndWhetherTheStoreWasOpenThen)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by Launch.StepsRunInOrderAndTheTransformersBeforeTheStoreOpens in a process of its own";
    }
    app::LaunchServices services = app::LaunchServices::standard();
    std::vector<std::pair<LaunchStep, bool>> seen;
    services.stepFinished = [&seen](LaunchStep step) { seen.emplace_back(step, mainStoreFileExists()); };
    app::RunningApplication running(*QCoreApplication::instance(), {}, std::move(services));

    ASSERT_EQ(seen.size(), launchOrder.size());
    for (std::size_t index = 0; index < seen.size(); ++index) {
        EXPECT_EQ(seen[index].first, launchOrder[index]) << index;
        EXPECT_FALSE(seen[index].second) << "the store is opened after the launch steps";
    }
    EXPECT_TRUE(mainStoreFileExists());
    EXPECT_EQ(persistent_store::PersistentStoreConfiguration::standard().transformers,
        core_data_model::valueTransformers())
        << "the store reads its attributes with the registry made at the first step";
    for (const std::string_view name : { core_data_model::transformer_names::colorSerializer,
             core_data_model::transformer_names::url, core_data_model::transformer_names::value,
             core_data_model::transformer_names::pdfPageTick, core_data_model::transformer_names::color,
             core_data_model::transformer_names::fontDescriptor }) {
        EXPECT_NE(core_data_model::valueTransformers()->transformer(std::string(name)), nullptr) << name;
    }
    EXPECT_TRUE(app_test::waitFor([&] { return running.scene().window()->isVisible(); }));

    // The workers' media come from the store from now on: a stored PDF's page, for one.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.pdf"));
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QSizeF(200, 100), QPageSize::Point));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::red);
    }
    auto pdf = std::make_shared<QPdfDocument>();
    ASSERT_EQ(pdf->load(path), QPdfDocument::Error::None);
    persistent_store::PersistentStore& store = persistent_store::PersistentStore::shared();
    const model::PDFElement element = store.insertPDFElement(
        asset_info::AssetInfo { asset_info::AssetType::pdf,
            { asset_info::AssetParameter::pdfDocument(pdf), asset_info::AssetParameter::url(QUrl::fromLocalFile(path)) } },
        store.mainStoreIdentifier());
    const QImage page = worker::installedStoredSources().pdfPages->pdfPageImage(element, 0);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() / 2), QColor(Qt::red));
}

// A notification the record store delivers, and what the badge was before it.
struct NotificationCase {
    const char* name;
    QVariant notification;
    bool badgeBefore;
    FetchResult result;
    bool badgeAfter;
    bool posted;
};

void PrintTo(const NotificationCase& notificationCase, std::ostream* stream)
{
    *stream << notificationCase.name;
}

QVariant queryNotification(QueryNotification::Reason reason)
{
    return QVariant::fromValue(QueryNotification { reason, platform::cloud::RecordID { QStringLiteral("r") },
        QStringLiteral("tutorials") });
}

class RemoteNotifications : public ::testing::TestWithParam<NotificationCase> { };

TEST_P(RemoteNotifications, SetTheBadgeOnlyForNewsAndCompleteOnce)
{
    const NotificationCase& notificationCase = GetParam();
    SandboxedLaunch launch;
    launch.help.setNewTutorialIndicatorVisible(notificationCase.badgeBefore);
    std::vector<common::Notification> posted;
    auto subscription = launch.center.notifications(common::NotificationName::tutorialNotificationReceived)
                            .subscribe([&posted](const common::Notification& notification) {
                                posted.push_back(notification);
                            });
    app::AppDelegate delegate(launch.services);

    std::vector<FetchResult> completions;
    delegate.didReceiveRemoteNotification(
        notificationCase.notification, [&completions](FetchResult result) { completions.push_back(result); });

    EXPECT_EQ(completions, std::vector { notificationCase.result });
    EXPECT_EQ(launch.help.isNewTutorialIndicatorVisible(), notificationCase.badgeAfter);
    ASSERT_EQ(posted.size(), notificationCase.posted ? 1U : 0U);
    if (notificationCase.posted) {
        EXPECT_EQ(posted[0].object, &delegate);
        const QVariant carried = posted[0].userInfo.value(QStringLiteral("notification"));
        ASSERT_TRUE(carried.canConvert<QueryNotification>());
        EXPECT_EQ(carried.value<QueryNotification>().reason,
            notificationCase.notification.value<QueryNotification>().reason);
    }
    subscription.dispose();
}

INSTANTIATE_TEST_SUITE_P(Reasons, RemoteNotifications,
    ::testing::Values(
        NotificationCase { "NotAQueryNotification", QVariant(QStringLiteral("alert")), false, FetchResult::noData,
            false, false },
        NotificationCase { "Created", queryNotification(QueryNotification::Reason::recordCreated), false,
            FetchResult::newData, true, true },
        NotificationCase { "Updated", queryNotification(QueryNotification::Reason::recordUpdated), false,
            FetchResult::newData, true, true },
        NotificationCase { "Deleted", queryNotification(QueryNotification::Reason::recordDeleted), false,
            FetchResult::newData, false, true },
        NotificationCase { "DeletedWhileTheBadgeIsOn",
            queryNotification(QueryNotification::Reason::recordDeleted), true, FetchResult::newData, true, true }),
    [](const ::testing::TestParamInfo<NotificationCase>& info) { return std::string(info.param.name); });

TEST(RemoteNotificationsEndToEnd, ARecordSavedIntoTheFolderStoreShowsTheGallerysNewBadge)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("cloud"))));
    auto database = std::make_shared<platform::cloud::FolderDatabase>(folder.filePath(QStringLiteral("cloud")));
    bool subscribed = false;
    database->save(platform::cloud::Subscription { QStringLiteral("tutorials"), QStringLiteral("Tutorial"),
                       platform::cloud::Predicate::always(),
                       platform::cloud::Subscription::firesOnRecordCreation, false },
        [&subscribed](std::exception_ptr error) { subscribed = error == nullptr; });
    ASSERT_TRUE(app_test::waitFor([&] { return subscribed; }));

    help_view::HelpSettings::shared().setNewTutorialIndicatorVisible(false);
    app::LaunchServices services = app::LaunchServices::standard();
    services.database = database;
    app::RunningApplication running(*QCoreApplication::instance(), {}, std::move(services));
    QLabel* badge = running.scene().navigationController()->gallery().badgeLabel();
    ASSERT_TRUE(app_test::waitFor([&] { return running.scene().window()->isVisible(); }));
    EXPECT_FALSE(badge->isVisible());

    database->saveRecord(platform::cloud::Record(QStringLiteral("Tutorial"), { QStringLiteral("lesson-1") }));
    EXPECT_TRUE(app_test::waitFor([&] { return badge->isVisible(); }));
    EXPECT_TRUE(help_view::HelpSettings::shared().isNewTutorialIndicatorVisible());
}

} // namespace
