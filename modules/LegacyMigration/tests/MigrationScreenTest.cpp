#include "MigrationRunFixture.hpp"
#include "PaintCounter.hpp"

#include "AppearanceScreenshots.hpp"

#include <LegacyMigration/LegacyStoreReader.hpp>
#include <LegacyMigration/MigrationTexts.hpp>
#include <LegacyMigration/MigrationViewController.hpp>

#include <Common/LocalizedString.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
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
    ASSERT_TRUE(waitFor(
        [this] { return screen->appearanceState() == platform::ui::ViewController::AppearanceState::appeared; }));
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

// Every file under `folder`, relative to it and sorted.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(QDir(folder).relativeFilePath(it.next()));
    }
    files.sort();
    return files;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Projects whose media lie in Documents, named by relative path, by mask file and by file URL: one converts, two
// are lost. Beside Documents lies a file the store names too, which is not its own.
void plantProjectsWithMedia(MigrationSandbox& box)
{
    constexpr std::int64_t video = 2;
    constexpr std::int64_t image = 3;
    box.store().insertProject(1, { QStringLiteral("Beach"), uuidText(), {}, true, { camera, image } });
    box.store().insertProject(2, { QStringLiteral("Broken"), uuidText(), {}, true, { unknownKind, video } });
    box.store().insertProject(3, { QStringLiteral("Lost"), uuidText(), {}, false, {} });
    const QByteArray takeURL = LegacyStoreFixture::archived(platform::archive::ArchiveObject::url(
        QUrl(QStringLiteral("file:///var/mobile/Containers/Data/Application/0A1B/Documents/take.mov"))));
    box.store().execute(QStringLiteral("UPDATE ZSOURCE SET ZRELATIVEPATH = '../outside.mov' WHERE Z_PK = 1000"));
    box.store().execute(QStringLiteral("UPDATE ZSOURCE SET ZRELATIVEPATH = 'pictures/beach.png' WHERE Z_PK = 1001"));
    box.store().execute(QStringLiteral("UPDATE ZSOURCE SET ZRELATIVEPATH = 'clips/broken.mov', ZMASKFILENAME = "
                                       "'masks/broken.png' WHERE Z_PK = 2000"));
    box.store().execute(QStringLiteral("UPDATE ZSOURCE SET ZASSETURL = x'%1' WHERE Z_PK = 2001")
                            .arg(QString::fromLatin1(takeURL.toHex())));
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    writeFile(QDir(box.documents()).filePath(QStringLiteral("pictures/beach.png")), png);
    for (const char* name : { "clips/broken.mov", "masks/broken.png", "take.mov", "holiday.mov", "../outside.mov" }) {
        writeFile(QDir(box.documents()).filePath(QString::fromLatin1(name)), "media");
    }
}

// The lost projects are still in the earlier store: Close keeps it in the data folder with the media its projects
// name, where the message says.
TEST_F(MigrationScreenTest, LostProjectsAreNamedAndCloseKeepsTheEarlierStoreWithItsMediaWhereTheMessageSays)
{
    plantProjectsWithMedia(box);
    const QString aside = QDir(box.dataFolder()).filePath(QStringLiteral("Earlier Projects"));
    const QString outside = QDir(box.dataFolder()).filePath(QStringLiteral("outside.mov"));
    present();
    ASSERT_TRUE(waitFor([this] { return screen->errorView()->isVisible(); }));
    EXPECT_FALSE(screen->messageView()->isVisible());
    const QString shown = screen->errorLabel()->text();
    EXPECT_EQ(QString(shown).remove(QChar(0x200B)),
        lostProjectsMessage({ QStringLiteral("Broken"), QStringLiteral("Lost") }, QDir::toNativeSeparators(aside)))
        << "the path may break after its separators, and reads the same";
    EXPECT_TRUE(shown.startsWith(QStringLiteral("There was a problem, and 2 of your projects could not be converted: "
                                                "\u201cBroken\u201d and \u201cLost\u201d.")))
        << shown.toStdString();
    EXPECT_EQ(screen->errorView()->width(), 320);
    EXPECT_GE(screen->errorView()->height(), 320);
    EXPECT_LE(screen->errorView()->height(), host.height());
    EXPECT_EQ(screen->closeButton()->text(), QStringLiteral("Close"));
    EXPECT_EQ(screen->closeButton()->geometry(), QRect(116, screen->errorView()->height() - 40, 88, 40));
    EXPECT_LE(screen->errorLabel()->heightForWidth(320), screen->errorLabel()->height()) << "the whole text shows";
    EXPECT_EQ(box.sandbox.projectCount(), 1U);
    EXPECT_TRUE(QFile::exists(box.legacyStorePath())) << "kept until the user has read the message";
    capture(QStringLiteral("migration-removed-projects"));

    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return dismissed(); }));
    EXPECT_FALSE(QFile::exists(box.legacyStorePath()));
    EXPECT_TRUE(QFile::exists(QDir(aside).filePath(legacyStoreFileName))) << "kept, never deleted";
    EXPECT_TRUE(MigrationLedger(box.defaults).isCompleted());
    EXPECT_EQ(filesUnder(box.documents()), QStringList { "holiday.mov" }) << "what the store does not name stays";
    EXPECT_TRUE(QFile::exists(outside)) << "a name leading out of Documents moves nothing";
    // The store set aside finds every file it names inside its folder where it names it.
    const LegacyStoreReader setAside(
        QDir(aside).filePath(legacyStoreFileName), box.temporaryFolder() + QStringLiteral("/read-XXXXXX"));
    std::vector<QString> named = setAside.namedFiles();
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named,
        (std::vector<QString> {
            "../outside.mov", "clips/broken.mov", "masks/broken.png", "pictures/beach.png", "take.mov" }));
    for (const QString& name : named) {
        if (!name.startsWith(QStringLiteral(".."))) {
            EXPECT_TRUE(QFile::exists(QDir(aside).filePath(name))) << name.toStdString();
        }
    }
    QDirIterator assets(QDir(box.dataFolder()).filePath(QStringLiteral("Assets")), { QStringLiteral("beach.png") },
        QDir::Files, QDirIterator::Subdirectories);
    EXPECT_TRUE(assets.hasNext()) << "the converted project keeps its picture";
}

// When the store or a file it names cannot be moved, nothing moves, and the screen says where everything stays.
TEST_F(MigrationScreenTest, ACloseThatCannotMoveTheEarlierStoreSaysWhereEverythingStays)
{
    plantProjectsWithMedia(box);
    const QString aside = QDir(box.dataFolder()).filePath(QStringLiteral("Earlier Projects"));
    present();
    ASSERT_TRUE(waitFor([this] { return screen->errorView()->isVisible(); }));
    const QStringList documentsBefore = filesUnder(box.documents());
    // Someone's file where a movie of the store would go.
    writeFile(QDir(aside).filePath(QStringLiteral("clips/broken.mov")), "someone else's");

    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_FALSE(dismissed());
    EXPECT_EQ(QString(screen->errorLabel()->text()).remove(QChar(0x200B)),
        setAsideFailureMessage(QDir::toNativeSeparators(aside), QDir::toNativeSeparators(box.documents())));
    EXPECT_LE(screen->errorLabel()->heightForWidth(320), screen->errorLabel()->height()) << "the whole text shows";
    EXPECT_EQ(filesUnder(box.documents()), documentsBefore);
    EXPECT_EQ(filesUnder(aside), QStringList { "clips/broken.mov" });
    EXPECT_FALSE(MigrationLedger(box.defaults).isCompleted()) << "the next start tries again";

    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return dismissed(); }));
    EXPECT_TRUE(QFile::exists(box.legacyStorePath()));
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
    EXPECT_TRUE(consoleLines.contains(
        QStringLiteral("MIGRATION FAILED: MigrationError.nilLegacyContext: file is not a database")));
    EXPECT_TRUE(QFile::exists(box.legacyStorePath())) << "Quit leaves Documents as it is";
    root->dismiss(false);
    ASSERT_TRUE(waitFor([this] { return dismissed(); }));

    // The next attempt adds "Delete All", which removes the earlier store and dismisses the screen.
    exitStatus.reset();
    present();
    EXPECT_EQ(screen->attempt(), 2);
    ASSERT_TRUE(waitFor([this] { return screen->presentedAlert() != nullptr; }));
    EXPECT_EQ(screen->presentedAlert()->informativeText(),
        QStringLiteral(
            "There was a problem updating your project files. Tap \"Quit\" to close the app and try again.\n\nIf "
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
