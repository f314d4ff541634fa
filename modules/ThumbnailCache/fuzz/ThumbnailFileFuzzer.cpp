// Feeds arbitrary files to the thumbnail files' reader, as found in the caches folder where anything may have
// shortened or replaced them. What is no picture reads as nothing; a picture that reads must write, read back and
// write again to the same bytes.
#include <ThumbnailCache/ThumbnailFiles.hpp>

#include <platform/testing/FuzzRoundTrip.hpp>

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace {

const QTemporaryDir& folder()
{
    static const QTemporaryDir dir;
    return dir;
}

const thumbnail_cache::ThumbnailFiles& files()
{
    static const thumbnail_cache::ThumbnailFiles thumbnails(folder().path());
    return thumbnails;
}

const QString key = QStringLiteral("00000000-0000-0000-0000-000000000000_0");

void putOnDisk(const QByteArray& bytes)
{
    QFile file(folder().filePath(key));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        platform::testing::fuzzFinding("cannot write the input file");
    }
}

QImage readBack(const QByteArray& bytes)
{
    putOnDisk(bytes);
    const std::optional<QImage> image = files().read(key);
    if (!image) {
        throw std::runtime_error("the file does not read as a picture");
    }
    return *image;
}

QByteArray written(const QImage& image)
{
    if (!files().write(key, image)) {
        throw std::runtime_error("the picture cannot be written");
    }
    QFile file(folder().filePath(key));
    if (!file.open(QIODevice::ReadOnly)) {
        platform::testing::fuzzFinding("the written file cannot be opened");
    }
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    putOnDisk(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const std::optional<QImage> image = files().read(key);
    if (!image) {
        return 0;
    }
    platform::testing::requireRoundTrip(*image, written, readBack);
    return 0;
}
