#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace common {

enum class FileSystemAttribute {
    // Size of the file system, in bytes.
    size,
    // Bytes available to the user.
    freeSize,
};

// Disk space of the file system that holds the home folder. Numbers that cannot be read are 0; texts use
// decimal units (1 kB = 1000 bytes), as file sizes are shown.
class DiskStatus {
public:
    DiskStatus() = delete;

    [[nodiscard]] static std::int64_t fileSystemAttribute(FileSystemAttribute attribute);
    [[nodiscard]] static std::int64_t totalSpaceBytes();
    [[nodiscard]] static std::int64_t freeSpaceBytes();
    // Total minus free, each read on its own; negative if the file system reports more free than total.
    [[nodiscard]] static std::int64_t usedSpaceBytes();
    [[nodiscard]] static QString totalSpace();
    [[nodiscard]] static QString freeSpace();
    [[nodiscard]] static QString usedSpace();

    [[nodiscard]] static QString fileByteCountText(std::int64_t bytes);
};

// Memory the process holds. Texts use binary units (1 KB = 1024 bytes), as memory is shown.
class MemoryStatus {
public:
    MemoryStatus() = delete;

    // Resident anonymous memory plus what of it was swapped out: the memory the process itself dirtied,
    // leaving out file pages the system can drop. 0 when it cannot be read.
    [[nodiscard]] static std::int64_t physicalFootprintBytes();
    [[nodiscard]] static QString physicalFootprint();

    // The footprint from the text of /proc/<pid>/status; 0 when the fields are missing.
    [[nodiscard]] static std::int64_t footprintFromProcessStatus(QByteArrayView status);
    [[nodiscard]] static QString memoryByteCountText(std::int64_t bytes);
};

} // namespace common
