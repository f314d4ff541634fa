#include "PermissionTestSupport.hpp"

#include <AppearanceScreenshots.hpp>

#include <Common/Alert.hpp>
#include <Common/AlertTexts.hpp>
#include <Common/LocalizedString.hpp>
#include <Common/PermissionRequests.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

namespace {

using namespace common;
using namespace permission_test;

using Media = MediaAuthorizationStatus;

struct CameraCase {
    const char* label;
    Media camera;
    Media microphone;
    bool answerOnAnotherThread;
    std::vector<MediaType> expectedPrompts;
    bool microphoneRead;
    bool alertShown;
    Settled expected;
};

void PrintTo(const CameraCase& c, std::ostream* out)
{
    *out << c.label;
}

class CameraAndMicrophoneTest : public ::testing::TestWithParam<CameraCase> { };

TEST_P(CameraAndMicrophoneTest, FollowsTheStoredStatuses)
{
    const CameraCase& c = GetParam();
    FakeScreen screen;
    auto authorizer = std::make_shared<FakeMediaAuthorizer>();
    authorizer->statuses = { { MediaType::video, c.camera }, { MediaType::audio, c.microphone } };
    // Prompts grant access exactly when the case expects the request to succeed.
    authorizer->answers = { { MediaType::video, c.expected == Settled::fulfilled },
        { MediaType::audio, c.expected == Settled::fulfilled } };
    authorizer->answerOnAnotherThread = c.answerOnAnotherThread;
    const PermissionRequests requests(authorizer, std::make_shared<FakePhotoLibraryAuthorizer>(), screen.environment());

    const auto request = requests.requestCameraAndMicrophoneAccess();
    if (c.alertShown) {
        QMessageBox* alert = screen.alert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->text(), localizedString(alert_keys::cameraPermissionFailureMessage));
        EXPECT_EQ(alert->windowTitle(), localizedString(alert_keys::permissionFailureTitle));
        EXPECT_TRUE(request.isPending()) << "the alert holds the request open";
        alert->buttons().first()->click();
    } else {
        EXPECT_EQ(waitFor(request), c.expected);
        EXPECT_TRUE(screen.window->findChildren<QMessageBox*>().isEmpty());
    }
    EXPECT_EQ(waitFor(request), c.expected);
    EXPECT_EQ(authorizer->prompts, c.expectedPrompts);
    const bool microphoneRead
        = std::count(authorizer->statusReads.begin(), authorizer->statusReads.end(), MediaType::audio) > 0;
    EXPECT_EQ(microphoneRead, c.microphoneRead);
    EXPECT_TRUE(screen.opened.empty());
}

INSTANTIATE_TEST_SUITE_P(Statuses, CameraAndMicrophoneTest,
    ::testing::Values(CameraCase { "microphonePromptGranted", Media::authorized, Media::notDetermined, false,
                          { MediaType::audio }, true, false, Settled::fulfilled },
        CameraCase { "bothPromptsGrantedFromAnotherThread", Media::notDetermined, Media::notDetermined, true,
            { MediaType::video, MediaType::audio }, true, false, Settled::fulfilled },
        CameraCase {
            "bothAuthorized", Media::authorized, Media::authorized, false, {}, true, false, Settled::fulfilled },
        CameraCase { "cameraDenied", Media::denied, Media::authorized, false, {}, false, true, Settled::unauthorized },
        CameraCase {
            "cameraRestricted", Media::restricted, Media::authorized, false, {}, false, false, Settled::unauthorized },
        CameraCase {
            "microphoneDenied", Media::authorized, Media::denied, false, {}, true, true, Settled::unauthorized },
        CameraCase { "microphoneRestricted", Media::authorized, Media::restricted, false, {}, true, false,
            Settled::unauthorized },
        CameraCase { "cameraPromptRefusedFromAnotherThread", Media::notDetermined, Media::authorized, true,
            { MediaType::video }, false, true, Settled::unauthorized }),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return std::string(info.param.label); });

struct PhotoCase {
    const char* label;
    PhotoLibraryAuthorizationStatus status;
    PhotoLibraryAuthorizationStatus answer;
    int expectedPrompts;
    bool alertShown;
    Settled expected;
};

void PrintTo(const PhotoCase& c, std::ostream* out)
{
    *out << c.label;
}

class PhotoLibraryTest : public ::testing::TestWithParam<PhotoCase> { };

TEST_P(PhotoLibraryTest, FollowsTheStoredStatus)
{
    const PhotoCase& c = GetParam();
    FakeScreen screen;
    auto photos = std::make_shared<FakePhotoLibraryAuthorizer>();
    photos->status = c.status;
    photos->answer = c.answer;
    const PermissionRequests requests(std::make_shared<FakeMediaAuthorizer>(), photos, screen.environment());

    const auto request = requests.requestPhotoLibraryAccess();
    if (c.alertShown) {
        QMessageBox* alert = screen.alert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->text(), localizedString(alert_keys::photosPermissionFailureMessage));
        alert->buttons().first()->click();
    }
    EXPECT_EQ(waitFor(request), c.expected);
    EXPECT_EQ(photos->prompts, c.expectedPrompts);
    if (!c.alertShown) {
        EXPECT_TRUE(screen.window->findChildren<QMessageBox*>().isEmpty());
    }
}

using Photo = PhotoLibraryAuthorizationStatus;

INSTANTIATE_TEST_SUITE_P(Statuses, PhotoLibraryTest,
    ::testing::Values(PhotoCase { "authorized", Photo::authorized, Photo::denied, 0, false, Settled::fulfilled },
        PhotoCase { "limited", Photo::limited, Photo::denied, 0, false, Settled::fulfilled },
        PhotoCase { "promptGranted", Photo::notDetermined, Photo::authorized, 1, false, Settled::fulfilled },
        PhotoCase { "promptLimited", Photo::notDetermined, Photo::limited, 1, false, Settled::fulfilled },
        PhotoCase { "promptDenied", Photo::notDetermined, Photo::denied, 1, true, Settled::unauthorized },
        PhotoCase { "promptUndecided", Photo::notDetermined, Photo::notDetermined, 1, false, Settled::unauthorized },
        PhotoCase { "denied", Photo::denied, Photo::authorized, 0, true, Settled::unauthorized },
        PhotoCase { "restricted", Photo::restricted, Photo::authorized, 0, false, Settled::unauthorized }),
    [](const ::testing::TestParamInfo<PhotoCase>& info) { return std::string(info.param.label); });

class PermissionAlertTest : public ::testing::Test {
protected:
    PermissionRequests requests(const AlertEnvironment& environment)
    {
        authorizer->statuses = { { MediaType::video, Media::denied }, { MediaType::audio, Media::authorized } };
        return { authorizer, std::make_shared<FakePhotoLibraryAuthorizer>(), environment };
    }

    std::shared_ptr<FakeMediaAuthorizer> authorizer = std::make_shared<FakeMediaAuthorizer>();
    FakeScreen screen;
};

TEST_F(PermissionAlertTest, SettingsButtonOpensTheSettingsAndRefuses)
{
    const auto request = requests(screen.environment()).requestCameraAndMicrophoneAccess();
    QMessageBox* alert = screen.alert();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->buttons().size(), 2);
    QAbstractButton* settings = alert->buttons().at(1);
    EXPECT_EQ(settings->text(), localizedString(alert_keys::fixPermissionFailureButton));
    settings->click();
    EXPECT_EQ(waitFor(request), Settled::unauthorized);
    EXPECT_EQ(screen.opened, std::vector<QUrl> { QUrl(QStringLiteral("settings:privacy")) });
}

TEST_F(PermissionAlertTest, WithoutASettingsURLOnlyTheOkayButtonIsShown)
{
    const auto request = requests(screen.environment(false)).requestCameraAndMicrophoneAccess();
    QMessageBox* alert = screen.alert();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().first()->text(), localizedString(alert_keys::okayButton));
    alert->buttons().first()->click();
    EXPECT_EQ(waitFor(request), Settled::unauthorized);
}

TEST_F(PermissionAlertTest, WithoutAKeyWindowTheRequestIsRefused)
{
    AlertEnvironment environment = screen.environment();
    environment.keyWindow = [] { return nullptr; };
    EXPECT_EQ(waitFor(requests(environment).requestCameraAndMicrophoneAccess()), Settled::unauthorized);
}

TEST_F(PermissionAlertTest, ClosingTheWindowUnderTheAlertRefuses)
{
    const auto request = requests(screen.environment()).requestCameraAndMicrophoneAccess();
    ASSERT_NE(screen.alert(), nullptr);
    screen.window.reset();
    EXPECT_EQ(waitFor(request), Settled::unauthorized);
}

TEST_F(PermissionAlertTest, ShownLaterAndCompletedOnce)
{
    std::vector<PermissionAlertOutcome> outcomes;
    showPermissionAlert(screen.environment(), QStringLiteral("message"),
        [&](PermissionAlertOutcome outcome) { outcomes.push_back(outcome); });
    EXPECT_TRUE(screen.window->findChildren<QMessageBox*>().isEmpty()) << "shown only from the main queue";
    QMessageBox* alert = screen.alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("message"));
    alert->buttons().first()->click();
    platform::async::MainQueue::runUntil([] { return false; }, 50ms);
    EXPECT_EQ(outcomes, std::vector<PermissionAlertOutcome> { PermissionAlertOutcome::okay });
}

TEST(OkayAlert, HasOneOkayButtonWithoutTitleMessageOrHandler)
{
    const auto alert = okayAlert(std::nullopt, std::nullopt);
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().first()->text(), localizedString(alert_keys::okayButton));
    EXPECT_TRUE(alert->text().isEmpty());
    EXPECT_FALSE(alert->isVisible());
    alert->buttons().first()->click();
}

TEST(OkayAlert, RunsTheHandlerWithThePressedButton)
{
    QAbstractButton* pressed = nullptr;
    const auto alert = okayAlert(
        QStringLiteral("Title"), QStringLiteral("Message"), [&](QAbstractButton* button) { pressed = button; });
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Title"));
    EXPECT_EQ(alert->text(), QStringLiteral("Message"));
    alert->buttons().first()->click();
    EXPECT_EQ(pressed, alert->buttons().first());
}

// Lines written to the log while it lives.
class LoggedLines {
public:
    LoggedLines() { previous_ = qInstallMessageHandler(&LoggedLines::record); }
    ~LoggedLines() { qInstallMessageHandler(previous_); }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    [[nodiscard]] static QStringList& lines()
    {
        static QStringList kept;
        return kept;
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& line) { lines().append(line); }

    QtMessageHandler previous_;
};

TEST(FailureAlert, SaysWhatFailedInTheApplicationsWordsAndLogsTheErrorsOwn)
{
    const struct {
        const char* name;
        std::exception_ptr error;
        QString logged;
    } cases[] = {
        { "a coded error", std::make_exception_ptr(std::runtime_error("RecordVideoError.writerFailed: disk full")),
            QStringLiteral("Export failed: RecordVideoError.writerFailed: disk full") },
        { "anything else thrown", std::make_exception_ptr(7), QStringLiteral("Export failed: unknown error") },
    };
    for (const auto& each : cases) {
        LoggedLines::lines().clear();
        const LoggedLines log;
        const auto alert = failureAlert(QStringLiteral("record.failure.message"), QStringLiteral("Export failed"), each.error);
        EXPECT_EQ(alert->windowTitle(), localizedString(QStringLiteral("alert.failure.title"))) << each.name;
        EXPECT_EQ(alert->text(), localizedString(QStringLiteral("record.failure.message"))) << each.name;
        EXPECT_NE(alert->text(), QStringLiteral("record.failure.message")) << each.name << ": a text, not the key";
        EXPECT_EQ(alert->buttons().size(), 1) << each.name;
        EXPECT_TRUE(LoggedLines::lines().contains(each.logged)) << each.name << ": "
                                                                << LoggedLines::lines().join('|').toStdString();
    }
}

struct AlertTextCase {
    const char* name;
    QString title;
    QString message;
};

// A window manager draws the title in a bold font beside its buttons: the alert leaves it that room, and its message
// shows whole however long.
TEST(OkayAlert, IsWideEnoughForItsWholeTitleAndShowsItsWholeMessage)
{
    const std::vector<AlertTextCase> cases {
        { "long title, short message", localizedString(QStringLiteral("alert.failure.title")), QStringLiteral("No.") },
        { "long message", QStringLiteral("Done"),
            QStringLiteral("This project could not be opened because one of its movies is missing. Put the movie back "
                           "where it was, or remove its layer, and open the project again.") },
        { "no message", localizedString(QStringLiteral("alert.failure.title")), QString() },
        { "one long line", QStringLiteral("Permission Needed"),
            QStringLiteral("Access to the camera and microphone was denied. Allow access in the settings to record "
                           "with the camera.") },
    };
    for (const AlertTextCase& c : cases) {
        const auto alert = okayAlert(c.title, c.message);
        alert->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert.get(), 20000)) << c.name;
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        EXPECT_GE(alert->width(), QFontMetrics(titleFont).horizontalAdvance(c.title) + alertTitleBarRoom) << c.name;
        EXPECT_EQ(alert->windowTitle(), c.title) << c.name;
        const auto* label = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->text(), c.message) << c.name;
        const int needed = label->wordWrap() ? label->heightForWidth(label->contentsRect().width())
                                             : label->sizeHint().height();
        EXPECT_GE(label->height(), needed) << c.name;
        if (!label->wordWrap()) {
            EXPECT_LE(label->fontMetrics().size(0, c.message).width(), label->contentsRect().width()) << c.name;
        }
        EXPECT_TRUE(alert->rect().contains(QRect(label->mapTo(alert.get(), QPoint()), label->size()))) << c.name;
        alert->close();
    }
}

TEST_F(PermissionAlertTest, ShowsItsEnglishTextsNeverItsKeys)
{
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        const auto request = requests(screen.environment()).requestCameraAndMicrophoneAccess();
        QMessageBox* alert = screen.alert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->windowTitle(), QStringLiteral("Permission Needed"));
        EXPECT_EQ(alert->text(),
            QStringLiteral("Access to the camera and microphone was denied. Allow access in the settings to record "
                           "with the camera."));
        ASSERT_EQ(alert->buttons().size(), 2);
        EXPECT_EQ(alert->buttons().at(0)->text(), QStringLiteral("OK"));
        EXPECT_EQ(alert->buttons().at(1)->text(), QStringLiteral("Settings"));
        QCoreApplication::processEvents();
        const bool light = appearance == platform::ui::Appearance::light;
        alert->grab().save(
            platform::testing::artifactPath(light ? "permission-alert-light.png" : "permission-alert-dark.png"));
        QTest::keyClick(alert, Qt::Key_Escape);
        EXPECT_EQ(waitFor(request), Settled::unauthorized);
    }
}

class FakeInventory final : public CaptureDeviceInventory {
public:
    bool camera = false;
    bool microphone = false;
    bool hasCamera() const override { return camera; }
    bool hasMicrophone() const override { return microphone; }
};

TEST(DeviceMediaAuthorizer, GrantsDevicesThatExistAndRestrictsTheOthers)
{
    auto inventory = std::make_shared<FakeInventory>();
    inventory->camera = true;
    DeviceMediaAuthorizer authorizer(inventory);
    EXPECT_EQ(authorizer.authorizationStatus(MediaType::video), Media::authorized);
    EXPECT_EQ(authorizer.authorizationStatus(MediaType::audio), Media::restricted);

    // Without a microphone the request is refused at once, without an alert.
    FakeScreen screen;
    const PermissionRequests requests(std::make_shared<DeviceMediaAuthorizer>(inventory),
        std::make_shared<FakePhotoLibraryAuthorizer>(), screen.environment());
    EXPECT_EQ(waitFor(requests.requestCameraAndMicrophoneAccess()), Settled::unauthorized);
    EXPECT_TRUE(screen.window->findChildren<QMessageBox*>().isEmpty());
    inventory->microphone = true;
    EXPECT_EQ(waitFor(requests.requestCameraAndMicrophoneAccess()), Settled::fulfilled);
}

TEST(FolderPhotoLibraryAuthorizer, ReadableWhenALibraryFolderExists)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("missing"));
    EXPECT_EQ(FolderPhotoLibraryAuthorizer({ missing, QString() }).authorizationStatus(), Photo::restricted);
    EXPECT_EQ(FolderPhotoLibraryAuthorizer({ missing, folder.path() }).authorizationStatus(), Photo::authorized);
}

} // namespace
