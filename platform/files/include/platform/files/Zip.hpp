#pragma once

#include <platform/errors/CodedException.hpp>

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace platform::files {

enum class ZipError {
    // The file cannot be opened or is no consistent zip archive (a cut or damaged directory included).
    openFailed,
    // The archive breaks a bound: too many entries, an entry too large, inflating too far, too little disk space.
    limitExceeded,
    // Neither stored nor deflated.
    unsupportedMethod,
    encrypted,
    // Reading an entry failed; a CRC mismatch is among these.
    readFailed,
    crcMismatch,
    createFailed,
    writeFailed,
};

[[nodiscard]] std::string describe(ZipError error);

using ZipException = platform::errors::CodedException<ZipError>;

// One entry as the central directory declares it; the sizes are claims until the entry has been read.
struct ZipEntry {
    std::uint64_t index = 0;
    QString name;
    std::uint64_t uncompressedSize = 0;
    std::uint64_t compressedSize = 0;
    // 0 stored, 8 deflate.
    std::uint16_t method = 0;
    bool encrypted = false;
};

// The bounds a zip archive from outside is read within.
struct ZipLimits {
    std::uint64_t maxEntries = 10'000;
    // The most one entry may put into memory.
    std::uint64_t maxBytesInMemory = 256ULL * 1024 * 1024;
    // The most a deflated entry may grow by.
    std::uint64_t maxInflationRatio = 200;
};

struct ZipReadOptions {
    ZipLimits limits;
    // Bytes read in place of the file's first four: a file whose first word was replaced opens as the archive it
    // was, while the file itself is only read.
    std::optional<std::array<char, 4>> firstWord;
};

// Reads a zip archive. The archive is checked for consistency when opened; every read checks the entry against
// the limits before anything is inflated, stops at the declared size, and checks the CRC-32, which is only known
// once the last byte has been read. Not for use from two threads at once.
class ZipReader {
public:
    // Throws ZipException: openFailed; limitExceeded for too many entries.
    explicit ZipReader(const QString& path, ZipReadOptions options = {});
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // In the archive's order.
    [[nodiscard]] const std::vector<ZipEntry>& entries() const { return entries_; }

    // Hands the entry's bytes to the consumer in chunks of at most `chunkSize`. Throws ZipException (limits,
    // method, encryption, readFailed, crcMismatch); the consumer may have seen bytes before a failure.
    void read(const ZipEntry& entry, const std::function<void(const char*, std::size_t)>& consumer,
        std::size_t chunkSize = 65536);
    // The whole entry in memory, within maxBytesInMemory; the buffer grows as bytes arrive.
    [[nodiscard]] QByteArray readAll(const ZipEntry& entry);
    // Writes the entry to a temporary file beside `destination` through a 16384-byte buffer and renames it into
    // place once the CRC has been checked; on any failure nothing is left at either path. The free space of the
    // destination's folder must hold the declared size.
    void extract(const ZipEntry& entry, const QString& destination);

private:
    struct Handle;
    [[nodiscard]] ::zip* open(const QString& path, int checks) const;
    void check(const ZipEntry& entry, std::uint64_t allowedSize) const;

    ZipReadOptions options_;
    std::unique_ptr<Handle> handle_;
    std::vector<ZipEntry> entries_;
};

// Writes a new zip archive from offset 0: entries stored without compression, in the order added, with no
// folder entries. Files added are read only when the archive is closed, so they must stay until close().
// An archive that is never closed leaves no file.
class ZipWriter {
public:
    // Throws ZipException(createFailed), also when a file exists at the path.
    explicit ZipWriter(const QString& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Throws ZipException(writeFailed), for a name already in the archive too.
    void addFile(const QString& entryName, const QString& filePath);
    // Dated now.
    void addBytes(const QString& entryName, QByteArray bytes);
    // Writes the archive. Throws ZipException(writeFailed); the file is then not written.
    void close();

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

} // namespace platform::files
