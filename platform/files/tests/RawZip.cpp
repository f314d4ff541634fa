#include "RawZip.hpp"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace platform::files::testing {

namespace {

void put16(QByteArray& out, std::uint32_t value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void put32(QByteArray& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void put64(QByteArray& out, std::uint64_t value)
{
    put32(out, static_cast<std::uint32_t>(value & 0xFFFFFFFF));
    put32(out, static_cast<std::uint32_t>(value >> 32));
}

QByteArray deflated(const QByteArray& content)
{
    z_stream stream {};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(content.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        deflateEnd(&stream);
        throw std::runtime_error("deflate");
    }
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

struct Written {
    QByteArray header;
    std::uint32_t offset;
};

// The fields local and central headers share, from "version needed" to the name and extra field lengths.
void putCommon(QByteArray& out, const RawZipEntry& entry, std::uint32_t crc, std::uint64_t compressed,
    std::uint64_t size, bool zip64)
{
    put16(out, zip64 ? 45 : 20);
    put16(out, entry.flags);
    put16(out, entry.method);
    put16(out, 0); // time
    put16(out, 0x21); // 1980-01-01
    put32(out, crc);
    put32(out, zip64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(compressed));
    put32(out, zip64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(size));
    put16(out, static_cast<std::uint32_t>(entry.name.size()));
    put16(out, zip64 ? 20 : 0);
}

void putZip64Extra(QByteArray& out, std::uint64_t size, std::uint64_t compressed)
{
    put16(out, 1);
    put16(out, 16);
    put64(out, size);
    put64(out, compressed);
}

} // namespace

QByteArray rawZip(const std::vector<RawZipEntry>& entries)
{
    QByteArray out;
    QByteArray central;
    for (const RawZipEntry& entry : entries) {
        const QByteArray data = entry.method == 8 ? deflated(entry.content) : entry.content;
        const std::uint32_t crc = entry.crc.value_or(static_cast<std::uint32_t>(crc32(0,
            reinterpret_cast<const Bytef*>(entry.content.constData()), static_cast<uInt>(entry.content.size()))));
        const std::uint64_t size = entry.declaredSize.value_or(static_cast<std::uint64_t>(entry.content.size()));
        const auto compressed = static_cast<std::uint64_t>(data.size());
        const bool zip64 = size >= 0xFFFFFFFF;
        const auto offset = static_cast<std::uint32_t>(out.size());

        put32(out, 0x04034B50);
        putCommon(out, entry, crc, compressed, size, zip64);
        out.append(entry.name);
        if (zip64) {
            putZip64Extra(out, size, compressed);
        }
        out.append(data);

        put32(central, 0x02014B50);
        put16(central, 20); // made by
        putCommon(central, entry, crc, compressed, size, zip64);
        put16(central, 0); // comment length
        put16(central, 0); // disk
        put16(central, 0); // internal attributes
        put32(central, 0); // external attributes
        put32(central, offset);
        central.append(entry.name);
        if (zip64) {
            putZip64Extra(central, size, compressed);
        }
    }
    const auto centralOffset = static_cast<std::uint32_t>(out.size());
    out.append(central);
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(entries.size(), 0xFFFF));
    put16(out, count);
    put16(out, count);
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

} // namespace platform::files::testing
