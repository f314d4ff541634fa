#include "App/MainWindow.hpp"
#include "App/Application.hpp"

#include <Common/LocalizedString.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/files/StandardFolders.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/ShareSheet.hpp>

#include <QFile>
#include <QLabel>
#include <QUuid>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(MainWindow, ShowsTheApplicationNameInAWindow)
{
    app::MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const auto* title = window.findChild<QLabel*>(QStringLiteral("applicationTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("plumo3"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("plumo3"));

    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save(platform::testing::artifactPath(QStringLiteral("main-window.png")));

    // The title is drawn: the centre row holds pixels of the text colour, not only background.
    const QColor background = shot.pixelColor(2, 2);
    bool sawText = false;
    for (int x = 0; x < shot.width() && !sawText; ++x) {
        sawText = shot.pixelColor(x, shot.height() / 2) != background;
    }
    EXPECT_TRUE(sawText);
}

} // namespace

namespace {

TEST(ApplicationStartUp, InstallsTheEnglishTextsAndTheStoreAsTheWorkersSource)
{
    app::installServices(*QCoreApplication::instance());
    EXPECT_EQ(common::localizedString(QStringLiteral("action.okay.button")), QStringLiteral("OK"));
    const worker::StoredSources& installed = worker::installedStoredSources();
    EXPECT_NE(installed.images, nullptr);
    EXPECT_NE(installed.videos, nullptr);
    EXPECT_NE(installed.pdfPages, nullptr);
    EXPECT_NE(installed.drawings, nullptr);
    EXPECT_NE(installed.thumbnails, nullptr);
}

} // namespace

namespace {

void touch(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(ApplicationStartUp, EmptiesWhatThePreviousRunLeftInTheTemporaryFolder)
{
    const std::filesystem::path temporary = platform::files::temporaryFolder().toStdString();
    const std::string uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    const auto recording = temporary / (uuid + ".mov");
    const auto unrelated = temporary / "notes.mov";
    const auto opened = platform::ui::ShareSheet::sharedCopiesFolder() / uuid / "Movie.mov";
    for (const auto& path : { recording, unrelated, opened }) {
        touch(path);
    }
    app::removeStaleExportFiles();
    EXPECT_FALSE(std::filesystem::exists(recording));
    EXPECT_FALSE(std::filesystem::exists(platform::ui::ShareSheet::sharedCopiesFolder()));
    EXPECT_TRUE(std::filesystem::exists(unrelated));
    std::filesystem::remove(unrelated);
}

} // namespace
