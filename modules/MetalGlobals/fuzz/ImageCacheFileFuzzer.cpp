// Feeds arbitrary files to the image cache's file reader. Cache files have no header: the entry in memory says
// how many bytes to read (here the first two input bytes give a width and a height of RGBA pixels), and the rest
// of the input is the file as found on disk, which anything may have shortened. A file shorter than its entry
// is refused with the mapping error; otherwise its first bytes are the pixels, and pixels written by the cache
// read back the same.
#include "CacheFiles.hpp"

#include <MetalGlobals/ImageCacheManager.hpp>
#include <platform/testing/FuzzRoundTrip.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

const QString& cacheFile()
{
    static const QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("00000000-0000-0000-0000-000000000000_8_8"));
    return path;
}

void putOnDisk(const QByteArray& bytes)
{
    QFile file(cacheFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        platform::testing::fuzzFinding("cannot write the input file");
    }
}

QByteArray readEntry(std::size_t length)
{
    QByteArray pixels;
    metal_globals::readMappedFile(cacheFile(), length, [&](const unsigned char* bytes) {
        pixels = QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
    });
    return pixels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using metal_globals::ImageCacheError;
    using metal_globals::ImageCacheException;
    if (size < 2) {
        return 0;
    }
    // At least one pixel, as the cache never keeps an empty image.
    const std::size_t length = std::size_t { 4 } * (data[0] % 64u + 1u) * (data[1] % 64u + 1u);
    const QByteArray file(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    putOnDisk(file);
    QByteArray pixels;
    try {
        pixels = readEntry(length);
    } catch (const ImageCacheException& error) {
        if (error.code() == ImageCacheError::fileMappingError && static_cast<std::size_t>(file.size()) < length) {
            return 0;
        }
        platform::testing::fuzzFinding(std::string("a file long enough is refused: ") + error.what());
    }
    if (static_cast<std::size_t>(file.size()) < length) {
        platform::testing::fuzzFinding("a file shorter than its entry was read");
    }
    if (pixels != file.left(static_cast<qsizetype>(length))) {
        platform::testing::fuzzFinding("the pixels read are not the file's first bytes");
    }
    platform::testing::requireRoundTrip(
        pixels,
        [](const QByteArray& value) {
            metal_globals::writeWholeFile(cacheFile(), value);
            QFile written(cacheFile());
            if (!written.open(QIODevice::ReadOnly)) {
                platform::testing::fuzzFinding("the written file cannot be opened");
            }
            return written.readAll();
        },
        [length](const QByteArray& onDisk) {
            putOnDisk(onDisk);
            return readEntry(length);
        });
    return 0;
}
