#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// Hand-made binary property lists for damaged and hostile cases the writer never produces.
// Objects are raw encodings; offsets and references are one byte wide.
inline QByteArray binaryPlist(const std::vector<QByteArray>& objects, std::uint8_t top = 0)
{
    QByteArray bytes("bplist00");
    std::vector<std::uint8_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(static_cast<std::uint8_t>(bytes.size()));
        bytes += object;
    }
    const auto tableStart = static_cast<std::uint64_t>(bytes.size());
    for (const auto offset : offsets) {
        bytes += static_cast<char>(offset);
    }
    QByteArray trailer(32, '\0');
    trailer[6] = 1; // offset width
    trailer[7] = 1; // reference width
    const auto putBigEndian = [&trailer](int at, std::uint64_t value) {
        for (int i = 7; i >= 0; --i) {
            trailer[at + i] = static_cast<char>(value & 0xFF);
            value >>= 8;
        }
    };
    putBigEndian(8, objects.size());
    putBigEndian(16, top);
    putBigEndian(24, tableStart);
    return bytes + trailer;
}

// An array object of up to 14 one-byte references.
inline QByteArray arrayObject(const std::vector<std::uint8_t>& references)
{
    QByteArray object(1, static_cast<char>(0xA0 | references.size()));
    for (const auto reference : references) {
        object += static_cast<char>(reference);
    }
    return object;
}

inline QByteArray integerObject(std::uint8_t value)
{
    return QByteArray("\x10", 1) + static_cast<char>(value);
}
