// One running instance per data folder: a second start says so and quits without touching the first one's
// files.
#include "AppTestSupport.hpp"
#include "ApplicationOfItsOwn.hpp"

#include "App/Application.hpp"
#include "App/DataFolderLock.hpp"

#include <Common/LocalizedString.hpp>

#include <platform/files/StandardFolders.hpp>
#include <platform/ui/ShareSheet.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <filesystem>
#include <vector>

namespace {

const char* const folderVariables[] = { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" };

// This process sees the folders a process started with `home` sees, until the scope ends.
class FoldersOf {
public:
    explicit FoldersOf(const QString& home)
    {
        for (const char* variable : folderVariables) {
            saved_.push_back(qgetenv(variable));
            qputenv(variable, (home + QLatin1Char('/') + QLatin1String(variable)).toUtf8());
        }
    }
    ~FoldersOf()
    {
        for (std::size_t index = 0; index < saved_.size(); ++index) {
            qputenv(folderVariables[index], saved_[index]);
        }
    }
    FoldersOf(const FoldersOf&) = delete;
    FoldersOf& operator=(const FoldersOf&) = delete;

private:
    std::vector<QByteArray> saved_;
};

void touch(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// What the refusal's alert showed.
struct ShownAlert {
    QString title;
    QString text;
};

// Runs the refusal, pressing the button of the alert it shows; gives its exit code and the alert.
std::pair<std::optional<int>, ShownAlert> refusalWithItsAlert(const app::DataFolderLock& lock)
{
    ShownAlert shown;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = { alert->windowTitle(), alert->text() };
            alert->buttons().front()->click();
        }
    });
    closer.start();
    const auto exitCode = app::refuseStartUnlessHeld(lock);
    return { exitCode, shown };
}

TEST(DataFolderLock, ASecondStartSaysOneIsRunningAndLeavesTheFirstOnesFilesAlone)
{
    QTemporaryDir home;
    const FoldersOf folders(home.path());
    // The folders of the application itself, as its entry point names them before it claims its data folder.
    app::configureApplicationIdentity();
    const app::DataFolderLock first;
    ASSERT_EQ(first.state(), app::DataFolderLock::State::held);
    const std::filesystem::path temporary = platform::files::temporaryFolder().toStdString();
    const std::string uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    const auto recording = temporary / (uuid + ".mov");
    const auto opened = platform::ui::ShareSheet::sharedCopiesFolder() / uuid / "Movie.mov";
    const auto exporting = temporary / "export-Ab12Cd" / "media" / "Movie.mov";
    const auto importing = temporary / "import-Ef34Gh" / "Holiday.plumo-cy";
    for (const auto& path : { recording, opened, exporting, importing }) {
        touch(path);
    }

    EXPECT_TRUE(app_test::passesInProcessOfItsOwn(QStringLiteral("DataFolderLockSecondStart.*"), home.path()));
    for (const auto& path : { recording, opened, exporting, importing }) {
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
}

TEST(DataFolderLockSecondStart, IsRefusedWithAnAlertBeforeTheCleanUps)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by DataFolderLock.ASecondStartSaysOneIsRunningAndLeavesTheFirstOnesFilesAlone";
    }
    app::configureApplicationIdentity();
    const app::DataFolderLock lock;
    EXPECT_EQ(lock.state(), app::DataFolderLock::State::heldByAnotherInstance);
    const auto [exitCode, shown] = refusalWithItsAlert(lock);
    if (!exitCode) {
        // The start would go on, with its clean-ups.
        app::removeStaleExportFiles();
        app::removeOrphanedAssetFolders();
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(shown.text, common::localizedString(QStringLiteral("app.already-running.message")));
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("plumo3 is already running"))) << shown.text.toStdString();
    EXPECT_EQ(shown.title, QStringLiteral("Please Note")) << "a running instance is no failure";
}

TEST(DataFolderLock, AnUnwritableDataFolderIsNamedInAnAlertAndTheStartEndsWithCodeOne)
{
    QTemporaryDir home;
    // A file where the data folders should be: nothing can be made under it, not even by root.
    QFile blocker(home.filePath(QStringLiteral("XDG_DATA_HOME")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(app_test::passesInProcessOfItsOwn(QStringLiteral("DataFolderLockUnwritable.*"), home.path()));
}

TEST(DataFolderLockUnwritable, SaysWhichFolderAndQuits)
{
    if (!app_test::isProcessOfItsOwn()) {
        GTEST_SKIP() << "run by DataFolderLock.AnUnwritableDataFolderIsNamedInAnAlertAndTheStartEndsWithCodeOne";
    }
    const app::DataFolderLock lock;
    EXPECT_EQ(lock.state(), app::DataFolderLock::State::folderNotWritable);
    const auto [exitCode, shown] = refusalWithItsAlert(lock);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(shown.text,
        common::localizedString(QStringLiteral("app.data-folder-not-writable.message"))
            .arg(QDir::toNativeSeparators(lock.folder())));
    EXPECT_TRUE(shown.text.contains(platform::files::applicationSupportFolder())) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("plumo3 cannot write"))) << shown.text.toStdString();
    EXPECT_EQ(shown.title, QStringLiteral("Something Went Wrong"));
}

TEST(DataFolderLock, TheHolderStartsAndReleasesTheFolderWhenItEnds)
{
    QTemporaryDir folder;
    {
        const app::DataFolderLock earlier(folder.path());
        ASSERT_EQ(earlier.state(), app::DataFolderLock::State::held);
        EXPECT_FALSE(refusalWithItsAlert(earlier).first.has_value());
    }
    const app::DataFolderLock later(folder.path());
    EXPECT_EQ(later.state(), app::DataFolderLock::State::held);
}

} // namespace
