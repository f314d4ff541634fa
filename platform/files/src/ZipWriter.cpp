#include "platform/files/Zip.hpp"

#include <QFile>

#include <zip.h>

#include <ctime>
#include <deque>

namespace platform::files {

struct ZipWriter::Handle {
    zip_t* archive = nullptr;
    // Buffers that libzip reads only when the archive is closed.
    std::deque<QByteArray> buffers;

    ~Handle()
    {
        if (archive != nullptr) {
            zip_discard(archive);
        }
    }

    void add(const QString& entryName, zip_source_t* source, bool datedNow)
    {
        if (source == nullptr) {
            throw ZipException(ZipError::writeFailed, entryName.toStdString() + ": " + zip_strerror(archive));
        }
        const QByteArray name = entryName.toUtf8();
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw ZipException(ZipError::writeFailed, entryName.toStdString() + ": " + zip_strerror(archive));
        }
        const auto position = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, position, ZIP_CM_STORE, 0) != 0
            || (datedNow && zip_file_set_mtime(archive, position, std::time(nullptr), 0) != 0)) {
            throw ZipException(ZipError::writeFailed, entryName.toStdString() + ": " + zip_strerror(archive));
        }
    }
};

ZipWriter::ZipWriter(const QString& path)
    : handle_(std::make_unique<Handle>())
{
    int error = 0;
    handle_->archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (handle_->archive == nullptr) {
        zip_error_t described;
        zip_error_init_with_code(&described, error);
        const std::string text = zip_error_strerror(&described);
        zip_error_fini(&described);
        throw ZipException(ZipError::createFailed, path.toStdString() + ": " + text);
    }
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::addFile(const QString& entryName, const QString& filePath)
{
    const QByteArray path = QFile::encodeName(filePath);
    handle_->add(entryName, zip_source_file(handle_->archive, path.constData(), 0, -1), false);
}

void ZipWriter::addBytes(const QString& entryName, QByteArray bytes)
{
    const QByteArray& kept = handle_->buffers.emplace_back(std::move(bytes));
    handle_->add(entryName, zip_source_buffer(handle_->archive, kept.constData(), kept.size(), 0), true);
}

void ZipWriter::close()
{
    if (zip_close(handle_->archive) != 0) {
        const std::string text = zip_strerror(handle_->archive);
        throw ZipException(ZipError::writeFailed, text);
    }
    handle_->archive = nullptr;
}

} // namespace platform::files
