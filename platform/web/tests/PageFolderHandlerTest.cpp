#include "PageFolderHandler.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace platform::web {
namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(PageFileTest, ServesOnlyRegularFilesInsideTheFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("page"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/a")));
    writeFile(folder + QStringLiteral("/index.html"), "<p>page</p>");
    writeFile(folder + QStringLiteral("/a/b"), "nested");
    writeFile(folder + QStringLiteral("/abs"), "in the folder");
    writeFile(root.filePath(QStringLiteral("x")), "outside");
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("x")), folder + QStringLiteral("/link")));

    const QString canonicalFolder = QDir(folder).canonicalPath();
    struct Case {
        const char* path;
        std::optional<QString> served;
    };
    const Case cases[] = {
        { "/index.html", canonicalFolder + QStringLiteral("/index.html") },
        { "/a/b", canonicalFolder + QStringLiteral("/a/b") },
        // A leading slash names the folder's root, never the file system's.
        { "/abs", canonicalFolder + QStringLiteral("/abs") }, { "/../x", std::nullopt }, { "../x", std::nullopt },
        { "/a/../../x", std::nullopt }, { "", std::nullopt }, { "/", std::nullopt }, { "..", std::nullopt },
        { "/a", std::nullopt }, // a folder
        { "/missing.html", std::nullopt }, { "/link", std::nullopt }, // a link leading out of the folder
    };
    for (const auto& [path, served] : cases) {
        EXPECT_EQ(pageFile(folder, QString::fromLatin1(path)), served) << path;
    }
}

TEST(PageFileTest, BuiltInResourceFoldersServeTheirOwnFilesOnly)
{
    // Qt's own resources are always there.
    const QString folder = QStringLiteral(":/qt-project.org");
    QStringList found;
    for (const QString& path : { QStringLiteral("/qmime/freedesktop.org.xml"), QStringLiteral("/../qt-project.org/x"),
             QStringLiteral("/missing") }) {
        if (pageFile(folder, path)) {
            found.append(path);
        }
    }
    EXPECT_FALSE(found.contains(QStringLiteral("/../qt-project.org/x")));
    EXPECT_FALSE(found.contains(QStringLiteral("/missing")));
}

} // namespace
} // namespace platform::web
