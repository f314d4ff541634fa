#include "ScopedEnvironment.hpp"

#include <platform/files/FileRemoval.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using platform::files::removeItemIfExists;

class FileRemovalTest : public ::testing::Test {
protected:
    QString make(const QString& relative) const
    {
        const QString path = folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(FileRemovalTest, RemovesFilesAndWholeFolders)
{
    const QString file = make(QStringLiteral("file.png"));
    make(QStringLiteral("tree/a/b.png"));
    EXPECT_FALSE(removeItemIfExists(file));
    EXPECT_FALSE(removeItemIfExists(folder.filePath(QStringLiteral("tree"))));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("tree"))));
}

TEST_F(FileRemovalTest, NothingThereIsSuccess)
{
    EXPECT_FALSE(removeItemIfExists(folder.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(removeItemIfExists(folder.filePath(QStringLiteral("missing/deeper"))));
}

TEST_F(FileRemovalTest, RemovesALinkButNotWhatItPointsTo)
{
    const QString kept = make(QStringLiteral("kept/inside.png"));
    const QString link = folder.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("kept")), link));
    const QString dangling = folder.filePath(QStringLiteral("dangling"));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("gone")), dangling));

    EXPECT_FALSE(removeItemIfExists(link));
    EXPECT_FALSE(removeItemIfExists(dangling));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo(dangling).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(kept));
}

TEST_F(FileRemovalTest, RefusesPathsThatCouldReachTheUsersFolders)
{
    const QString kept = make(QStringLiteral("kept.png"));
    const QString relative = QDir(QDir::currentPath()).relativeFilePath(kept);
    for (const QString& path : { relative, folder.path() + QStringLiteral("/./kept.png"),
             folder.path() + QStringLiteral("/sub/../kept.png") }) {
        EXPECT_EQ(removeItemIfExists(path), std::errc::invalid_argument) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(kept));

    // A private home with a Documents folder.
    const QString home = folder.filePath(QStringLiteral("home"));
    const QString document = make(QStringLiteral("home/Documents/letter.txt"));
    files_test::ScopedEnvironment environment;
    environment.set("HOME", home);
    environment.set("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    for (const QString& path : { QStringLiteral("/"), home, home + QStringLiteral("/Documents"), folder.path() }) {
        EXPECT_EQ(removeItemIfExists(path), std::errc::operation_not_permitted) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(document));
    // Files inside them are not protected.
    EXPECT_FALSE(removeItemIfExists(document));
    EXPECT_FALSE(QFileInfo::exists(document));
}

TEST_F(FileRemovalTest, ReportsFailures)
{
    EXPECT_EQ(removeItemIfExists(QString()), std::errc::invalid_argument);
    // The kernel's process files cannot be removed, not even by root.
    EXPECT_TRUE(removeItemIfExists(QStringLiteral("/proc/self/status")));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/proc/self/status")));
    if (::geteuid() != 0) {
        const QString file = make(QStringLiteral("locked/file.png"));
        const QString locked = folder.filePath(QStringLiteral("locked"));
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_TRUE(removeItemIfExists(file));
        EXPECT_TRUE(QFileInfo::exists(file));
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

} // namespace
