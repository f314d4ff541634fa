#include "App/ActivityFile.hpp"
#include "App/Application.hpp"
#include "App/TerminationSignals.hpp"

#include <Common/LocalizedString.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/files/StandardFolders.hpp>
#include <platform/ui/ShareSheet.hpp>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <QUuid>

#include <gtest/gtest.h>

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
    const auto picked = temporary / ("picked-" + uuid) / "Holiday.mov";
    // The working folders of an export killed half-way, an import's copy and an earlier-generation import's masks.
    const auto exporting = temporary / "export-Ab12Cd" / "media" / "Movie.mov";
    const auto importing = temporary / ("import-" + uuid) / "Holiday.plumo-cy";
    const auto masks = temporary / "earlier-masks-Xy34Zw" / "mask.png";
    const auto nearNames = { temporary / "exported" / "notes.mov", temporary / "export-notes.txt" };
    for (const auto& path : { recording, unrelated, opened, picked, exporting, importing, masks }) {
        touch(path);
    }
    for (const auto& path : nearNames) {
        touch(path);
    }
    app::removeStaleExportFiles();
    EXPECT_FALSE(std::filesystem::exists(recording));
    EXPECT_FALSE(std::filesystem::exists(picked.parent_path()));
    EXPECT_FALSE(std::filesystem::exists(platform::ui::ShareSheet::sharedCopiesFolder()));
    for (const auto& working :
        { exporting.parent_path().parent_path(), importing.parent_path(), masks.parent_path() }) {
        EXPECT_FALSE(std::filesystem::exists(working)) << working;
    }
    EXPECT_TRUE(std::filesystem::exists(unrelated));
    std::filesystem::remove(unrelated);
    for (const auto& path : nearNames) {
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        std::filesystem::remove(path);
    }
}

TEST(ApplicationStartUp, TheCommandLineNamesTheActivityToRestore)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("given.json"));
    app_feature::UserActivity given;
    given.userInfo = QVariantMap { { QStringLiteral("isComposerViewOpen"), true } };
    ASSERT_TRUE(app::writeActivityFile(file, given));
    const auto read = app::commandLineActivity({ QStringLiteral("plumo3"), QStringLiteral("--activity"), file });
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->userInfo, given.userInfo);

    EXPECT_FALSE(app::commandLineActivity({ QStringLiteral("plumo3") }).has_value());
    EXPECT_FALSE(app::commandLineActivity({ QStringLiteral("plumo3"), QStringLiteral("--activity") }).has_value());
    EXPECT_FALSE(app::commandLineActivity({ QStringLiteral("plumo3"), QStringLiteral("--activity"),
                                               QStringLiteral("/nonexistent/activity.json") })
                     .has_value());
}

TEST(ApplicationStartUp, SigtermQuitsThroughTheEventLoopSoThatQuittingSaves)
{
    const app::TerminationSignals termination;
    bool aboutToQuit = false;
    const auto connection = QObject::connect(
        QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [&aboutToQuit] { aboutToQuit = true; });
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(aboutToQuit);
    QObject::disconnect(connection);
}

} // namespace
