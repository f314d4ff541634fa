#include "ScopedEnvironment.hpp"

#include <platform/files/FilesError.hpp>
#include <platform/files/StandardFolders.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace platform::files;

// Points home and the XDG folders into a private folder, restoring them afterwards.
class StandardFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        home = root.filePath(QStringLiteral("home"));
        QDir().mkpath(home + QStringLiteral("/.config"));
        environment.set("HOME", home);
        environment.set("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
        environment.set("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
        environment.set("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    }

    void TearDown() override { QCoreApplication::setApplicationName(QStringLiteral("plumo3-tests")); }

    files_test::ScopedEnvironment environment;
    QTemporaryDir root;
    QString home;
};

std::optional<FilesError> failureOf(const std::function<QString()>& folder)
{
    try {
        (void)folder();
        return std::nullopt;
    } catch (const FilesException& exception) {
        return exception.code();
    }
}

TEST_F(StandardFoldersTest, MapsToFoldersOfTheApplicationOnly)
{
    const QString support = home + QStringLiteral("/.local/share/plumo3-tests/plumo3-tests");
    const QString caches = home + QStringLiteral("/.cache/plumo3-tests/plumo3-tests");
    EXPECT_EQ(applicationSupportFolder(), support);
    EXPECT_EQ(documentsFolder(), support + QStringLiteral("/Documents"));
    EXPECT_EQ(cachesFolder(), caches);
    EXPECT_EQ(temporaryFolder(), caches + QStringLiteral("/tmp"));
    EXPECT_NE(documentsFolder(), home + QStringLiteral("/Documents"));
}

TEST_F(StandardFoldersTest, CreatesCachesButNotApplicationSupportOrDocuments)
{
    EXPECT_TRUE(QFileInfo(temporaryFolder()).isDir());
    EXPECT_TRUE(QFileInfo(cachesFolder()).isDir());
    EXPECT_FALSE(QFileInfo::exists(applicationSupportFolder()));
    EXPECT_FALSE(QFileInfo::exists(documentsFolder()));
}

TEST_F(StandardFoldersTest, RefusesLocationsInsideTheUsersDocuments)
{
    environment.set("XDG_DATA_HOME", home + QStringLiteral("/Documents"));
    EXPECT_EQ(failureOf(applicationSupportFolder), FilesError::sharedUserFolder);
    EXPECT_EQ(failureOf(documentsFolder), FilesError::sharedUserFolder);
}

TEST_F(StandardFoldersTest, RefusesLocationsInsideRedirectedSharedFolders)
{
    QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/.cache\"\nXDG_PICTURES_DIR=\"$HOME\"\n");
    dirs.close();
    EXPECT_EQ(failureOf(cachesFolder), FilesError::sharedUserFolder);
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/.cache/plumo3-tests")));
    // A shared folder pointed at home itself does not make every folder under home shared.
    EXPECT_EQ(failureOf(applicationSupportFolder), std::nullopt);
}

TEST_F(StandardFoldersTest, RefusesTheHomeFolderItself)
{
    environment.set("XDG_CACHE_HOME", root.path());
    QCoreApplication::setApplicationName(QStringLiteral("home"));
    QCoreApplication::setOrganizationName(QString());
    EXPECT_EQ(failureOf(cachesFolder), FilesError::sharedUserFolder);
    QCoreApplication::setOrganizationName(QStringLiteral("plumo3-tests"));
}

TEST_F(StandardFoldersTest, CreateFolderReportsAFileInTheWay)
{
    const QString file = root.filePath(QStringLiteral("file"));
    QFile blocker(file);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(failureOf([&] {
        createFolder(file + QStringLiteral("/sub"));
        return QString();
    }),
        FilesError::createFailed);
    EXPECT_NO_THROW(createFolder(root.filePath(QStringLiteral("a/b/c"))));
    EXPECT_NO_THROW(createFolder(root.filePath(QStringLiteral("a/b/c"))));
}

} // namespace
