#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::files::testing {

// One entry written exactly as described, whether or not it is consistent.
struct RawZipEntry {
    QByteArray name;
    // What the entry holds once read; its CRC-32 is written unless `crc` says otherwise.
    QByteArray content;
    // 0 stores `content`; 8 writes it deflated.
    std::uint16_t method = 0;
    // General-purpose flags; bit 0 marks the entry encrypted.
    std::uint16_t flags = 0;
    std::optional<std::uint32_t> crc;
    // Declared in place of the real size; from 0xFFFFFFFF on, written as a ZIP64 size.
    std::optional<std::uint64_t> declaredSize;
};

// A zip archive of the entries in order: local headers and data, then the central directory and its end record.
[[nodiscard]] QByteArray rawZip(const std::vector<RawZipEntry>& entries);

} // namespace platform::files::testing
