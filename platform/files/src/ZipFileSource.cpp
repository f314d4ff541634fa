#include "ZipFileSource.hpp"

#include <QFile>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace platform::files::detail {

namespace {

struct PatchedFile {
    int descriptor = -1;
    zip_uint64_t size = 0;
    zip_uint64_t offset = 0;
    std::optional<std::array<char, 4>> firstWord;
    zip_error_t error {};

    ~PatchedFile()
    {
        zip_error_fini(&error);
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }

    zip_int64_t read(char* buffer, zip_uint64_t length)
    {
        const zip_uint64_t wanted = std::min(length, size - std::min(offset, size));
        zip_uint64_t done = 0;
        while (done < wanted) {
            const ssize_t got = ::pread(descriptor, buffer + done, wanted - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                zip_error_set(&error, ZIP_ER_READ, errno);
                return -1;
            }
            if (got == 0) {
                break;
            }
            done += static_cast<zip_uint64_t>(got);
        }
        if (firstWord) {
            for (zip_uint64_t i = offset; i < 4 && i < offset + done; ++i) {
                buffer[i - offset] = (*firstWord)[i];
            }
        }
        offset += done;
        return static_cast<zip_int64_t>(done);
    }
};

zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* file = static_cast<PatchedFile*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        file->offset = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return file->read(static_cast<char*>(data), length);
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = file->size;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&file->error, data, length);
    case ZIP_SOURCE_FREE:
        delete file;
        return 0;
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t offset = zip_source_seek_compute_offset(file->offset, file->size, data, length, &file->error);
        if (offset < 0) {
            return -1;
        }
        file->offset = static_cast<zip_uint64_t>(offset);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(file->offset);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&file->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

zip_source* fileSource(const QString& path, const std::optional<std::array<char, 4>>& firstWord, QString& failure)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int descriptor = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        failure = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        failure = QStringLiteral("not a regular file");
        ::close(descriptor);
        return nullptr;
    }
    auto file = std::make_unique<PatchedFile>();
    file->descriptor = descriptor;
    file->size = static_cast<zip_uint64_t>(info.st_size);
    file->firstWord = firstWord;
    zip_error_init(&file->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source* source = zip_source_function_create(callback, file.get(), &error);
    if (source == nullptr) {
        failure = QString::fromUtf8(zip_error_strerror(&error));
    } else {
        // The source owns the state from here and frees it with ZIP_SOURCE_FREE.
        static_cast<void>(file.release());
    }
    zip_error_fini(&error);
    return source;
}

} // namespace platform::files::detail
