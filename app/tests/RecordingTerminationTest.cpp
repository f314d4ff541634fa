// SIGTERM while a live camera movie records on a busy machine: the application still answers, so it quits through
// its event loop, saving the open screens, and the process exits.
#include "App/ActivityFile.hpp"

#include "AppTestSupport.hpp"
#include "ApplicationOfItsOwn.hpp"

#include <AppFeature/MainNavigationController.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <Record/CountdownToolbarViewController.hpp>

#include <AssetInfo/AssetInfo.hpp>
#include <Camera/Camera.hpp>
#include <Common/Names.hpp>
#include <TimeLabelView/TimeLabelView.hpp>

#include <platform/files/StandardFolders.hpp>
#include <platform/testing/BusyThreads.hpp>
#include <platform/testing/WindowActivation.hpp>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

namespace keys = common::StateRestorationKey;

// What the recording process prints once its movie records.
constexpr const char* recordingMarker = "the live recording runs";

TEST(RecordingTermination, SigtermDuringALiveRecordingOnABusyMachineSavesAndExits)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess process;
    app_test::startInProcessOfItsOwn(process, QStringLiteral("RecordingTerminationRun.*"), home.path());
    QString output;
    const bool recording
        = app_test::waitForOutput(process, output, QString::fromLatin1(recordingMarker), std::chrono::minutes(3));
    if (!recording) {
        process.kill();
        process.waitForFinished();
        FAIL() << "the recording never ran:\n" << (output + QString::fromUtf8(process.readAll())).toStdString();
    }
    process.terminate();
    const bool exited = process.waitForFinished(60 * 1000);
    if (!exited) {
        process.kill();
        process.waitForFinished();
    }
    output += QString::fromUtf8(process.readAll());
    ASSERT_TRUE(exited) << "SIGTERM left the process running:\n" << output.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(RecordingTerminationRun, RecordsLiveOnABusyMachineUntilSigterm)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by RecordingTermination in a process of its own";
    }
    const app_test::ApplicationOfItsOwn application;
    app_feature::MainNavigationController& navigation = application.navigation();
    gallery_view::GalleryViewController& gallery = application.gallery();
    ASSERT_TRUE(application.showPastTheWelcome());

    // A new project, the camera added to it, then Record Video.
    platform::testing::keyClickActive(gallery.view(), Qt::Key_N, Qt::ControlModifier);
    composer_view::ComposerViewController* editor = nullptr;
    ASSERT_TRUE(app_test::waitFor([&] {
        editor = dynamic_cast<composer_view::ComposerViewController*>(navigation.topViewController());
        return editor != nullptr;
    }));
    editor->addAssetSubject().onNext(asset_info::AssetInfo { asset_info::AssetType::camera, {} });
    platform::ui::Button* capture = editor->upperToolViewController().captureButton();
    ASSERT_TRUE(app_test::waitFor([&] {
        return camera::Camera::shared().isRunning() && capture->text() == QStringLiteral("Record Video")
            && capture->isVisible() && capture->isEnabled();
    }));
    const platform::testing::BusyThreads busy(8);
    QTest::mouseClick(capture, Qt::LeftButton);
    ASSERT_TRUE(app_test::waitFor([&] {
        const auto* countdown
            = dynamic_cast<record::CountdownToolbarViewController*>(editor->recordToolbarViewController().get());
        return countdown != nullptr && countdown->timeLabelView()->tick() > 0;
    }));
    std::printf("%s\n", recordingMarker);
    std::fflush(stdout);

    EXPECT_EQ(QCoreApplication::exec(), 0);
    const std::optional<app_feature::UserActivity> saved = app::readActivityFile(
        QDir(platform::files::applicationSupportFolder()).filePath(QStringLiteral("activity.json")));
    ASSERT_TRUE(saved.has_value()) << "quitting saves the open screens";
    EXPECT_EQ(saved->userInfo->value(QString(keys::isComposerViewOpen)), QVariant(true));
}

} // namespace
