#include "platform/files/Zip.hpp"

#include "ZipFileSource.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <zip.h>

#include <vector>

namespace platform::files {

namespace {

constexpr std::uint16_t stored = ZIP_CM_STORE;
constexpr std::uint16_t deflated = ZIP_CM_DEFLATE;
constexpr std::size_t extractBufferSize = 16384;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

[[noreturn]] void failRead(zip_file_t* file, const QString& name)
{
    zip_error_t* error = zip_file_get_error(file);
    const ZipError code = zip_error_code_zip(error) == ZIP_ER_CRC ? ZipError::crcMismatch : ZipError::readFailed;
    throw ZipException(code, name.toStdString() + ": " + zip_error_strerror(error));
}

} // namespace

struct ZipReader::Handle {
    zip_t* archive = nullptr;
    ~Handle()
    {
        if (archive != nullptr) {
            zip_discard(archive);
        }
    }
};

ZipReader::ZipReader(const QString& path, ZipReadOptions options)
    : options_(std::move(options))
    , handle_(std::make_unique<Handle>())
{
    handle_->archive = open(path, ZIP_CHECKCONS);
    const zip_int64_t count = zip_get_num_entries(handle_->archive, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > options_.limits.maxEntries) {
        throw ZipException(ZipError::limitExceeded, std::to_string(count) + " entries");
    }
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(handle_->archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
            throw ZipException(ZipError::openFailed, zip_strerror(handle_->archive));
        }
        ZipEntry entry;
        entry.index = static_cast<std::uint64_t>(index);
        entry.name = QString::fromUtf8(stat.name);
        entry.uncompressedSize = stat.size;
        entry.compressedSize = stat.comp_size;
        entry.method = stat.comp_method;
        entry.encrypted = stat.encryption_method != ZIP_EM_NONE;
        entries_.push_back(std::move(entry));
    }
}

ZipReader::~ZipReader() = default;

zip_t* ZipReader::open(const QString& path, int checks) const
{
    QString failure;
    zip_source* source = detail::fileSource(path, options_.firstWord, failure);
    if (source == nullptr) {
        throw ZipException(ZipError::openFailed, failure);
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | checks, &error);
    const int code = zip_error_code_zip(&error);
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (archive != nullptr) {
        return archive;
    }
    zip_source_free(source);
    // The consistency check refuses a name that occurs twice, which the archives read here may hold; every
    // entry's local header is still checked against the directory when it is opened.
    if (code == ZIP_ER_EXISTS && checks != 0) {
        return open(path, 0);
    }
    throw ZipException(ZipError::openFailed, text);
}

void ZipReader::check(const ZipEntry& entry, std::uint64_t allowedSize) const
{
    const std::string name = entry.name.toStdString();
    if (entry.encrypted) {
        throw ZipException(ZipError::encrypted, name);
    }
    if (entry.method != stored && entry.method != deflated) {
        throw ZipException(ZipError::unsupportedMethod, name + ": method " + std::to_string(entry.method));
    }
    if (entry.uncompressedSize > allowedSize) {
        throw ZipException(ZipError::limitExceeded, name + ": " + std::to_string(entry.uncompressedSize) + " bytes");
    }
    const std::uint64_t ratio = entry.method == stored ? 1 : options_.limits.maxInflationRatio;
    if (entry.uncompressedSize > 0 && entry.uncompressedSize / ratio > entry.compressedSize) {
        throw ZipException(ZipError::limitExceeded, name + ": inflates too far");
    }
}

void ZipReader::read(
    const ZipEntry& entry, const std::function<void(const char*, std::size_t)>& consumer, std::size_t chunkSize)
{
    check(entry, UINT64_MAX);
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(handle_->archive, entry.index, 0));
    if (file == nullptr) {
        throw ZipException(ZipError::readFailed, entry.name.toStdString() + ": " + zip_strerror(handle_->archive));
    }
    std::vector<char> buffer(chunkSize);
    std::uint64_t total = 0;
    // The CRC is checked when the read reaches the end, so every entry is read until zip_fread gives 0.
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
        if (got < 0) {
            failRead(file.get(), entry.name);
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::uint64_t>(got);
        if (total > entry.uncompressedSize) {
            throw ZipException(ZipError::readFailed, entry.name.toStdString() + ": longer than declared");
        }
        consumer(buffer.data(), static_cast<std::size_t>(got));
    }
    if (total != entry.uncompressedSize) {
        throw ZipException(ZipError::readFailed, entry.name.toStdString() + ": shorter than declared");
    }
}

QByteArray ZipReader::readAll(const ZipEntry& entry)
{
    check(entry, options_.limits.maxBytesInMemory);
    QByteArray bytes;
    read(entry, [&bytes](const char* data, std::size_t size) { bytes.append(data, static_cast<qsizetype>(size)); });
    return bytes;
}

void ZipReader::extract(const ZipEntry& entry, const QString& destination)
{
    check(entry, UINT64_MAX);
    const QString folder = QFileInfo(destination).absolutePath();
    const QStorageInfo storage(folder);
    if (storage.isValid() && static_cast<std::uint64_t>(storage.bytesAvailable()) < entry.uncompressedSize) {
        throw ZipException(ZipError::limitExceeded, entry.name.toStdString() + ": not enough free space");
    }
    QSaveFile file(destination);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        throw ZipException(ZipError::readFailed, destination.toStdString() + ": " + file.errorString().toStdString());
    }
    try {
        read(
            entry,
            [&file, &destination](const char* data, std::size_t size) {
                if (file.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size)) {
                    throw ZipException(
                        ZipError::readFailed, destination.toStdString() + ": " + file.errorString().toStdString());
                }
            },
            extractBufferSize);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    if (!file.commit()) {
        throw ZipException(ZipError::readFailed, destination.toStdString() + ": " + file.errorString().toStdString());
    }
}

} // namespace platform::files
