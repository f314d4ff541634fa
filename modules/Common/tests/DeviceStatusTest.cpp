#include <Common/DeviceStatus.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace common;

TEST(DiskStatus, ReadsTheHomeFileSystem)
{
    const std::int64_t total = DiskStatus::totalSpaceBytes();
    EXPECT_GT(total, 0);
    EXPECT_GE(DiskStatus::freeSpaceBytes(), 0);
    EXPECT_LE(DiskStatus::freeSpaceBytes(), total);
    EXPECT_FALSE(DiskStatus::totalSpace().isEmpty());
}

TEST(DiskStatus, UnreadableFileSystemGivesZeroEverywhere)
{
    const QByteArray home = qgetenv("HOME");
    QTemporaryDir folder;
    qputenv("HOME", QFile::encodeName(folder.filePath(QStringLiteral("no/such/home"))));
    const QString zero = DiskStatus::fileByteCountText(0);
    EXPECT_EQ(DiskStatus::totalSpaceBytes(), 0);
    EXPECT_EQ(DiskStatus::freeSpaceBytes(), 0);
    EXPECT_EQ(DiskStatus::usedSpaceBytes(), 0);
    EXPECT_EQ(DiskStatus::totalSpace(), zero);
    EXPECT_EQ(DiskStatus::freeSpace(), zero);
    EXPECT_EQ(DiskStatus::usedSpace(), zero);
    qputenv("HOME", home);
}

TEST(DiskStatus, TextsUseDecimalUnitsAndKeepTheSign)
{
    EXPECT_EQ(DiskStatus::fileByteCountText(1500000), QStringLiteral("1.5 MB"));
    EXPECT_EQ(DiskStatus::fileByteCountText(-1500000), QStringLiteral("-1.5 MB"));
    EXPECT_EQ(MemoryStatus::memoryByteCountText(1536 * 1024), QStringLiteral("1.5 MB"));
}

TEST(MemoryStatus, FootprintIsAnonymousResidentPlusSwap)
{
    EXPECT_EQ(MemoryStatus::footprintFromProcessStatus("Name:\tx\nRssAnon:\t  100 kB\nVmSwap:\t 28 kB\n"), 128 * 1024);
    EXPECT_EQ(MemoryStatus::footprintFromProcessStatus("RssAnon:\t  100 kB\n"), 100 * 1024);
    EXPECT_EQ(MemoryStatus::footprintFromProcessStatus("RssAnonymous: 5 kB\nVmRSS: 100 kB\n"), 0);
    EXPECT_EQ(MemoryStatus::footprintFromProcessStatus(""), 0);
    EXPECT_GT(MemoryStatus::physicalFootprintBytes(), 0);
}

} // namespace
