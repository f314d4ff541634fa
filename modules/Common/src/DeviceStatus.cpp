#include <Common/DeviceStatus.hpp>

#include <QDir>
#include <QFile>
#include <QList>
#include <QLocale>

#include <sys/statvfs.h>

#include <optional>

namespace common {
namespace {

// The value of a "Name:   1234 kB" line, in bytes.
std::optional<std::int64_t> kilobyteField(QByteArrayView status, QByteArrayView name)
{
    for (const QByteArray& line : status.toByteArray().split('\n')) {
        if (!line.startsWith(name) || line.size() <= name.size() || line[name.size()] != ':') {
            continue;
        }
        const QList<QByteArray> parts = line.mid(name.size() + 1).simplified().split(' ');
        bool ok = false;
        const qint64 kilobytes = parts.value(0).toLongLong(&ok);
        if (!ok || parts.value(1) != "kB") {
            return std::nullopt;
        }
        return kilobytes * 1024;
    }
    return std::nullopt;
}

} // namespace

std::int64_t DiskStatus::fileSystemAttribute(FileSystemAttribute attribute)
{
    struct statvfs info { };
    if (::statvfs(QFile::encodeName(QDir::homePath()).constData(), &info) != 0) {
        return 0;
    }
    const auto blockSize = static_cast<std::int64_t>(info.f_frsize);
    switch (attribute) {
    case FileSystemAttribute::size:
        return static_cast<std::int64_t>(info.f_blocks) * blockSize;
    case FileSystemAttribute::freeSize:
        return static_cast<std::int64_t>(info.f_bavail) * blockSize;
    }
    return 0;
}

std::int64_t DiskStatus::totalSpaceBytes()
{
    return fileSystemAttribute(FileSystemAttribute::size);
}

std::int64_t DiskStatus::freeSpaceBytes()
{
    return fileSystemAttribute(FileSystemAttribute::freeSize);
}

std::int64_t DiskStatus::usedSpaceBytes()
{
    return totalSpaceBytes() - freeSpaceBytes();
}

QString DiskStatus::totalSpace()
{
    return fileByteCountText(totalSpaceBytes());
}

QString DiskStatus::freeSpace()
{
    return fileByteCountText(freeSpaceBytes());
}

QString DiskStatus::usedSpace()
{
    return fileByteCountText(usedSpaceBytes());
}

QString DiskStatus::fileByteCountText(std::int64_t bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

std::int64_t MemoryStatus::physicalFootprintBytes()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return footprintFromProcessStatus(file.readAll());
}

QString MemoryStatus::physicalFootprint()
{
    return memoryByteCountText(physicalFootprintBytes());
}

std::int64_t MemoryStatus::footprintFromProcessStatus(QByteArrayView status)
{
    const auto resident = kilobyteField(status, "RssAnon");
    if (!resident) {
        return 0;
    }
    return *resident + kilobyteField(status, "VmSwap").value_or(0);
}

QString MemoryStatus::memoryByteCountText(std::int64_t bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace common
