#include <ThumbnailCache/ThumbnailFiles.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using thumbnail_cache::ThumbnailFiles;

const QUuid elementId("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}");

TEST(ThumbnailKey, UpperCaseUuidUnderscoreAndSignedIndex)
{
    struct Case {
        std::int64_t index;
        const char* key;
    };
    for (const Case& c : { Case { 3, "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9_3" },
             Case { 12, "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9_12" },
             Case { -1, "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9_-1" } }) {
        EXPECT_EQ(thumbnail_cache::thumbnailKey(elementId, c.index), QString::fromLatin1(c.key)) << c.index;
    }
}

TEST(ThumbnailKey, PrefixFilterKeepsOrder)
{
    const std::vector<QString> names { "AB_1", "X_AB", "AB_0", "ab_2", "ABC" };
    EXPECT_EQ(thumbnail_cache::filterStringsWithPrefix(names, "AB"), (std::vector<QString> { "AB_1", "AB_0", "ABC" }));
    EXPECT_TRUE(thumbnail_cache::filterStringsWithPrefix(names, "Z").empty());
}

TEST(ThumbnailFiles, WritesPngWithoutExtensionAndReadsItBack)
{
    QTemporaryDir caches;
    const QString folder = QDir(caches.path()).filePath("Thumbnails");
    const ThumbnailFiles files(folder);
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));

    // The folder is made on demand.
    ASSERT_TRUE(files.write("K_0", image));
    QFile written(QDir(folder).filePath("K_0"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(8).startsWith("\x89PNG"));

    const auto read = files.read("K_0");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), image.size());
    EXPECT_EQ(read->pixelColor(2, 2), QColor(10, 200, 30));
    EXPECT_FALSE(files.read("K_1").has_value());
}

TEST(ThumbnailFiles, RemovesOnlyTheElementsFilesByPrefix)
{
    QTemporaryDir caches;
    const ThumbnailFiles files(caches.path());
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString prefix = elementId.toString(QUuid::WithoutBraces).toUpper();
    const QUuid other = QUuid::createUuid();
    for (const QString& name : { prefix + "_0", prefix + "_7", prefix + "_-1",
             other.toString(QUuid::WithoutBraces).toUpper() + "_0", QString("notes.txt"), "x" + prefix + "_0" }) {
        ASSERT_TRUE(files.write(name, image)) << name.toStdString();
    }

    EXPECT_EQ(files.removeFiles(elementId), 3U);

    QStringList left = QDir(caches.path()).entryList(QDir::Files);
    left.sort();
    QStringList expected { other.toString(QUuid::WithoutBraces).toUpper() + "_0", "notes.txt", "x" + prefix + "_0" };
    expected.sort();
    EXPECT_EQ(left, expected);
}

TEST(ThumbnailFiles, WithoutAFolderNothingTouchesTheWorkingDirectory)
{
    QTemporaryDir workingDirectory;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workingDirectory.path()));
    const ThumbnailFiles files(std::nullopt);
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);

    EXPECT_FALSE(files.write(thumbnail_cache::thumbnailKey(elementId, 0), image));
    EXPECT_FALSE(files.read(thumbnail_cache::thumbnailKey(elementId, 0)).has_value());
    EXPECT_EQ(files.removeFiles(elementId), 0U);
    EXPECT_TRUE(QDir(workingDirectory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    QDir::setCurrent(previous);
}

} // namespace
