#include <Common/Directories.hpp>

#include <platform/files/FilesError.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace common;

class DirectoriesTest : public ::testing::Test {
protected:
    QString support() const { return root.filePath(QStringLiteral("support")); }

    DirectorySource source()
    {
        return { [this] {
                    ++lookups;
                    return support();
                },
            [this] { return root.filePath(QStringLiteral("caches")); },
            [this] { return support() + QStringLiteral("/Documents"); } };
    }

    static DirectorySource failing()
    {
        const auto fail = []() -> QString {
            throw platform::files::FilesException(
                platform::files::FilesError::locationUnavailable, QStringLiteral("none"));
        };
        return { fail, fail, fail };
    }

    QTemporaryDir root;
    std::atomic<int> lookups { 0 };
};

TEST_F(DirectoriesTest, MaskURLEndsInMasksAndUpperCasePNG)
{
    const Directories directories(source());
    const auto url = directories.maskImageURL(QStringLiteral("A1B2"), false);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toLocalFile(), support() + QStringLiteral("/Masks/A1B2.PNG"));
    EXPECT_FALSE(QFileInfo::exists(support() + QStringLiteral("/Masks")));

    ASSERT_TRUE(directories.maskImageURL(QStringLiteral("A1B2"), true));
    EXPECT_TRUE(QFileInfo(support() + QStringLiteral("/Masks")).isDir());
    EXPECT_FALSE(QFileInfo::exists(url->toLocalFile()));
}

TEST_F(DirectoriesTest, AssetFolderIsCreatedOnRequestButNeverTheFile)
{
    const Directories directories(source());
    const QString folder = support() + QStringLiteral("/Assets/UUID-1");
    EXPECT_EQ(directories.assetsDirectoryURL(QStringLiteral("UUID-1")), QUrl::fromLocalFile(folder + u'/'));

    const auto withoutCreate = directories.assetsDirectoryURL(QStringLiteral("UUID-1"), QStringLiteral("a.mov"), false);
    ASSERT_TRUE(withoutCreate);
    EXPECT_FALSE(QFileInfo::exists(support() + QStringLiteral("/Assets")));

    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto url = directories.assetsDirectoryURL(QStringLiteral("UUID-1"), QStringLiteral("a.mov"), true);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->toLocalFile(), folder + QStringLiteral("/a.mov"));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_FALSE(QFileInfo::exists(url->toLocalFile()));
    }
}

TEST_F(DirectoriesTest, NamesThatLeaveTheirFolderYieldAbsent)
{
    const Directories directories(source());
    for (const QString& bad : { QStringLiteral(".."), QStringLiteral("../x"), QStringLiteral("/etc"), QString(),
             QStringLiteral("a/b"), QStringLiteral(".") }) {
        EXPECT_FALSE(directories.assetsDirectoryURL(bad)) << bad.toStdString();
        EXPECT_FALSE(directories.assetsDirectoryURL(QStringLiteral("ok"), bad, true)) << bad.toStdString();
        EXPECT_FALSE(directories.assetsDirectoryURL(bad, QStringLiteral("ok.png"), true)) << bad.toStdString();
        EXPECT_FALSE(directories.maskImageURL(bad, true)) << bad.toStdString();
    }
    // Nothing was made for a refused file name either.
    EXPECT_FALSE(QFileInfo::exists(support() + QStringLiteral("/Assets/ok")));
}

TEST_F(DirectoriesTest, FolderThatCannotBeMadeYieldsAbsent)
{
    QDir().mkpath(support());
    QFile blocker(support() + QStringLiteral("/Masks"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Directories directories(source());
    EXPECT_FALSE(directories.maskImageURL(QStringLiteral("A"), true));
    EXPECT_TRUE(directories.maskImageURL(QStringLiteral("A"), false));
}

TEST_F(DirectoriesTest, WithoutApplicationSupportEverythingIsAbsent)
{
    const Directories directories(failing());
    EXPECT_FALSE(directories.applicationSupportDirectoryURL());
    EXPECT_FALSE(directories.cachesDirectoryURL());
    EXPECT_FALSE(directories.documentsDirectoryURL());
    EXPECT_FALSE(directories.assetsDirectoryURL(QStringLiteral("A")));
    EXPECT_FALSE(directories.assetsDirectoryURL(QStringLiteral("A"), QStringLiteral("f"), true));
    EXPECT_FALSE(directories.maskImageURL(QStringLiteral("A"), true));
}

TEST_F(DirectoriesTest, EachFolderIsWorkedOutOnceAcrossThreads)
{
    const Directories directories(source());
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] { EXPECT_TRUE(directories.applicationSupportDirectoryURL()); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(lookups.load(), 1);
    EXPECT_TRUE(directories.applicationSupportDirectoryURL()->path().endsWith(u'/'));
}

TEST_F(DirectoriesTest, DeleteFileIfExists)
{
    const QString folder = root.filePath(QStringLiteral("tree"));
    QDir().mkpath(folder + QStringLiteral("/inner"));
    QFile file(folder + QStringLiteral("/inner/f"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_FALSE(deleteFileIfExists(root.filePath(QStringLiteral("never-there"))));
    EXPECT_FALSE(deleteFileIfExists(QUrl::fromLocalFile(folder)));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(deleteFileIfExists(QUrl(QStringLiteral("https://example.com/file"))));
}

TEST(Placeholder, IsTheFileURLOfABackslash)
{
    EXPECT_TRUE(Constants::placeholderFileURL().isLocalFile());
    EXPECT_EQ(Constants::placeholderFileURL().toLocalFile(), QStringLiteral("\\"));
    EXPECT_EQ(&Constants::placeholderFileURL(), &Constants::placeholderFileURL());
}

} // namespace
