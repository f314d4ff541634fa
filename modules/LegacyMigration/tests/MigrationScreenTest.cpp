#include "MigrationRunFixture.hpp"
#include "PaintCounter.hpp"

#include "AppearanceScreenshots.hpp"

#include <LegacyMigration/MigrationTexts.hpp>
#include <LegacyMigration/MigrationViewController.hpp>

#include <Common/LocalizedString.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace legacy_migration {
namespace {

using namespace testing;

constexpr std::int64_t camera = 1;
constexpr std::int64_t unknownKind = 5;

bool waitFor(const std::function<bool()>& condition)
{
    return platform::async::MainQueue::runUntil(condition, std::chrono::seconds(30));
}

QStringList consoleLines;

void recordConsoleLine(QtMsgType, const QMessageLogContext&, const QString& message)
{
    consoleLines.append(message);
}

QString uuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The migration screen presented over a plain screen in a window, as the gallery presents it.
class MigrationScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const bool translated = common::installTranslations(*QCoreApplication::instance());
        (void)translated;
        host.resize(800, 600);
        host.setRootViewController(root);
        ASSERT_TRUE(platform::testing::showActive(host));
    }

    void TearDown() override
    {
        if (screen && screen->presentedAlert()) {
            screen->presentedAlert()->close();
        }
        root->dismiss(false);
    }

    void present()
    {
        screen = std::make_shared<MigrationViewController>(box.services(), [this](int status) { exitStatus = status; });
        screen->setModalPresentationStyle(platform::ui::PresentationStyle::fullScreen);
        root->present(screen, false);
    }

    [[nodiscard]] bool dismissed() const { return root->presentedViewController() == nullptr; }

    QAbstractButton* alertButton(QMessageBox::ButtonRole role) const
    {
        QMessageBox* alert = screen->presentedAlert();
        for (QAbstractButton* button : alert->buttons()) {
            if (alert->buttonRole(button) == role) {
                return button;
            }
        }
        return nullptr;
    }

    // The window (and the alert, when one is shown) in both appearances.
    void capture(const QString& name)
    {
        for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
            const platform::ui::testing::AppearanceScope scope(appearance);
            QCoreApplication::processEvents();
            const QString suffix = appearance == platform::ui::Appearance::light ? QStringLiteral("-light.png")
                                                                                  : QStringLiteral("-dark.png");
            const QImage shown = host.grab().toImage();
            ASSERT_TRUE(shown.save(platform::testing::artifactPath(name + suffix)));
            // The screen's own blue in either appearance, from corner to corner.
            for (const QPoint corner : { QPoint(1, 1), QPoint(shown.width() - 2, shown.height() - 2) }) {
                EXPECT_EQ(shown.pixelColor(corner), QColor(0, 122, 255)) << name.toStdString() << suffix.toStdString();
            }
            if (QMessageBox* alert = screen->presentedAlert()) {
                ASSERT_TRUE(alert->grab().toImage().save(platform::testing::artifactPath(name + "-alert" + suffix)));
            }
        }
    }

    MigrationSandbox box;
    platform::ui::WindowHost host;
    std::shared_ptr<platform::ui::ViewController> root = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<MigrationViewController> screen;
    std::optional<int> exitStatus;
};

TEST_F(MigrationScreenTest, ShowsProgressWhileWaitingAndConvertingThenDismissesItself)
{
    for (std::int64_t key = 1; key <= 3; ++key) {
        box.store().insertProject(key, { QStringLiteral("P%1").arg(key), uuidText(), {}, true, { camera } });
    }
    box.active = false;
    present();
    ASSERT_TRUE(waitFor([this] { return screen->appearanceState() == platform::ui::ViewController::AppearanceState::appeared; }));
    EXPECT_EQ(screen->attempt(), 1);
    EXPECT_TRUE(screen->messageView()->isVisible());
    EXPECT_FALSE(screen->errorView()->isVisible());
    EXPECT_EQ(screen->progressView()->value(), 0);
    EXPECT_EQ(screen->progressView()->size(), QSize(304, 2));
    EXPECT_EQ(screen->messageView()->height(), 72);
    EXPECT_EQ(screen->messageView()->width(), host.width() - 32);
    capture(QStringLiteral("migration-progress"));

    // Still waiting for the active state: nothing converted yet.
    QTest::qWait(200);
    EXPECT_EQ(box.sandbox.projectCount(), 0U);
    QSignalSpy progress(screen->progressView(), &QProgressBar::valueChanged);
    PaintCounter barPaints;
    screen->progressView()->installEventFilter(&barPaints);
    box.active = true;
    ASSERT_TRUE(waitFor([this] { return dismissed(); }));
    EXPECT_EQ(box.sandbox.projectCount(), 3U);
    ASSERT_EQ(progress.count(), 3) << "one step per project";
    EXPECT_GE(barPaints.paints, 3) << "the bar is painted after every project";
    EXPECT_EQ(progress.at(2).at(0).toInt(), 3);
    EXPECT_EQ(screen->progressView()->maximum(), 3);
    EXPECT_FALSE(QFile::exists(box.legacyStorePath()));
}

// The lost projects are still in the earlier store: Close keeps it in the data folder, where the message says.
TEST_F(MigrationScreenTest, LostProjectsAreReportedAndCloseKeepsTheEarlierStoreWhereTheMessageSays)
{
    box.store().insertProject(1, { QStringLiteral("Beach"), uuidText(), {}, true, { camera } });
    box.store().insertProject(2, { QStringLiteral("Broken"), uuidText(), {}, true, { unknownKind } });
    box.store().insertProject(3, { QStringLiteral("Lost"), uuidText(), {}, false, {} });
    const QString aside = QDir(box.dataFolder()).filePath(QStringLiteral("Earlier Projects"));
    present();
    ASSERT_TRUE(waitFor([this] { return screen->errorView()->isVisible(); }));
    EXPECT_FALSE(screen->messageView()->isVisible());
    const QString shown = screen->errorLabel()->text();
    EXPECT_EQ(QString(shown).remove(QChar(0x200B)), removedProjectsMessage(2, QDir::toNativeSeparators(aside)))
        << "the path may break after its separators, and reads the same";
    EXPECT_TRUE(shown.startsWith(QStringLiteral("There was a problem, and 2 of your projects have been removed.")))
        << shown.toStdString();
    EXPECT_EQ(screen->errorView()->size(), QSize(320, 320));
    EXPECT_EQ(screen->closeButton()->text(), QStringLiteral("Close"));
    EXPECT_EQ(screen->closeButton()->geometry(), QRect(116, 280, 88, 40));
    EXPECT_LE(screen->errorLabel()->heightForWidth(320), screen->errorLabel()->height()) << "the whole text shows";
    EXPECT_EQ(box.sandbox.projectCount(), 1U);
    EXPECT_TRUE(QFile::exists(box.legacyStorePath())) << "kept until the user has read the message";
    capture(QStringLiteral("migration-removed-projects"));

    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return dismissed(); }));
    EXPECT_FALSE(QFile::exists(box.legacyStorePath()));
    EXPECT_TRUE(QFile::exists(QDir(aside).filePath(legacyStoreFileName))) << "kept, never deleted";
    EXPECT_TRUE(MigrationLedger(box.defaults).isCompleted());
}

TEST_F(MigrationScreenTest, FailuresShowTheAlertOfTheirAttempt)
{
    QFile notAStore(box.legacyStorePath());
    ASSERT_TRUE(notAStore.open(QIODevice::WriteOnly));
    notAStore.write("a shopping list, not a store");
    notAStore.close();
    const QString other = QDir(box.documents()).filePath(QStringLiteral("notes.txt"));
    QFile otherFile(other);
    ASSERT_TRUE(otherFile.open(QIODevice::WriteOnly));
    otherFile.write("mine");
    otherFile.close();

    // The first attempt offers only "Quit", which the Return key chooses and Escape does not.
    present();
    ASSERT_TRUE(waitFor([this] { return screen->presentedAlert() != nullptr; }));
    QMessageBox* alert = screen->presentedAlert();
    EXPECT_EQ(alert->text(), QStringLiteral("Migration Error"));
    EXPECT_EQ(alert->informativeText(),
        QStringLiteral("There was a problem updating your project files. Tap \"Quit\" to close the app. Then, try "
                       "again.\n\nWe apologize for the inconvenience."))
        << "the error's own words are for the log";
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().at(0)->text(), QStringLiteral("Quit"));
    capture(QStringLiteral("migration-first-failure"));
    // Appearing again (the window hidden and shown) starts no second run.
    for (const bool appearing : { false, true }) {
        screen->beginAppearanceTransition(appearing, false);
        screen->endAppearanceTransition();
    }
    QTest::qWait(100);
    EXPECT_EQ(screen->presentedAlert(), alert);
    platform::testing::keyClickActive(alert, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->presentedAlert(), alert) << "only a button ends the alert";
    EXPECT_FALSE(exitStatus);
    const QtMessageHandler previousHandler = qInstallMessageHandler(&recordConsoleLine);
    platform::testing::keyClickActive(alert, Qt::Key_Return);
    const bool quit = waitFor([this] { return exitStatus.has_value(); });
    qInstallMessageHandler(previousHandler);
    ASSERT_TRUE(quit);
    EXPECT_EQ(*exitStatus, 1);
    EXPECT_TRUE(consoleLines.contains(QStringLiteral("MIGRATION FAILED: MigrationError.nilLegacyContext: file is not a database")));
    EXPECT_TRUE(QFile::exists(box.legacyStorePath())) << "Quit leaves Documents as it is";
    root->dismiss(false);
    ASSERT_TRUE(waitFor([this] { return dismissed(); }));

    // The next attempt adds "Delete All", which removes the earlier store and dismisses the screen.
    exitStatus.reset();
    present();
    EXPECT_EQ(screen->attempt(), 2);
    ASSERT_TRUE(waitFor([this] { return screen->presentedAlert() != nullptr; }));
    EXPECT_EQ(screen->presentedAlert()->informativeText(),
        QStringLiteral("There was a problem updating your project files. Tap \"Quit\" to close the app and try again.\n\nIf "
                       "the problem persists, tap \"Delete All\" to permanently delete your projects.\n\nWe apologize "
                       "for the inconvenience."));
    ASSERT_EQ(screen->presentedAlert()->buttons().size(), 2);
    ASSERT_NE(alertButton(QMessageBox::AcceptRole), nullptr);
    QAbstractButton* deleteAll = alertButton(QMessageBox::DestructiveRole);
    ASSERT_NE(deleteAll, nullptr);
    EXPECT_EQ(deleteAll->text(), QStringLiteral("Delete All"));
    capture(QStringLiteral("migration-repeated-failure"));
    QTest::mouseClick(deleteAll, Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return dismissed(); }));
    EXPECT_FALSE(exitStatus);
    EXPECT_FALSE(QFile::exists(box.legacyStorePath()));
    EXPECT_TRUE(QFile::exists(other)) << "other items of Documents stay";
    EXPECT_TRUE(MigrationLedger(box.defaults).isCompleted());
}

} // namespace
} // namespace legacy_migration
