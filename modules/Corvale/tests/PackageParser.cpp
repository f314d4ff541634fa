#include "PackageParser.hpp"

#include <gtest/gtest.h>

#include <zlib.h>

namespace corvale_test {

namespace {

std::uint32_t read16(const QByteArray& bytes, qsizetype at)
{
    return static_cast<std::uint8_t>(bytes[at]) | (static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

std::uint32_t read32(const QByteArray& bytes, qsizetype at)
{
    return read16(bytes, at) | (read16(bytes, at + 2) << 16);
}

} // namespace

std::vector<ParsedEntry> parseZip(QByteArray bytes)
{
    std::vector<ParsedEntry> entries;
    qsizetype at = 0;
    while (at + 30 <= bytes.size() && read32(bytes, at) == 0x04034B50) {
        ParsedEntry entry;
        const std::uint16_t flags = static_cast<std::uint16_t>(read16(bytes, at + 6));
        entry.method = static_cast<std::uint16_t>(read16(bytes, at + 8));
        const std::uint32_t crc = read32(bytes, at + 14);
        const std::uint32_t compressed = read32(bytes, at + 18);
        const std::uint32_t size = read32(bytes, at + 22);
        const qsizetype nameLength = read16(bytes, at + 26);
        const qsizetype extraLength = read16(bytes, at + 28);
        EXPECT_EQ(flags & 0x8, 0) << "sizes are in the local header";
        entry.name = QString::fromUtf8(bytes.mid(at + 30, nameLength));
        entry.data = bytes.mid(at + 30 + nameLength + extraLength, compressed);
        EXPECT_EQ(compressed, size) << entry.name.toStdString();
        entry.crcMatches = crc
            == crc32(0, reinterpret_cast<const Bytef*>(entry.data.constData()), static_cast<uInt>(entry.data.size()));
        at += 30 + nameLength + extraLength + compressed;
        entries.push_back(std::move(entry));
    }
    std::vector<QString> centralNames;
    while (at + 46 <= bytes.size() && read32(bytes, at) == 0x02014B50) {
        const qsizetype nameLength = read16(bytes, at + 28);
        const qsizetype extraLength = read16(bytes, at + 30);
        const qsizetype commentLength = read16(bytes, at + 32);
        centralNames.push_back(QString::fromUtf8(bytes.mid(at + 46, nameLength)));
        at += 46 + nameLength + extraLength + commentLength;
    }
    EXPECT_EQ(read32(bytes, at), 0x06054B50U) << "the end record follows the directory";
    EXPECT_EQ(centralNames.size(), entries.size());
    for (std::size_t i = 0; i < std::min(centralNames.size(), entries.size()); ++i) {
        EXPECT_EQ(centralNames[i], entries[i].name);
    }
    return entries;
}

} // namespace corvale_test
