#include "CacheFiles.hpp"

#include "MetalGlobals/ImageCacheManager.hpp"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace metal_globals {
namespace {

constexpr mode_t fileMode = 0644;

QByteArray nativePath(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(u'\0'))) {
        throw ImageCacheException(ImageCacheError::invalidPath);
    }
    return QFile::encodeName(path);
}

// An open descriptor that is closed, and whose temporary file is removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const QString& finalPath)
        : finalPath_(nativePath(finalPath))
        , path_(finalPath_ + ".partial-XXXXXX")
    {
        descriptor_ = mkstemp(path_.data());
        if (descriptor_ < 0) {
            throw ImageCacheException(ImageCacheError::fileOpenError, statusDetail(errno));
        }
        if (fchmod(descriptor_, fileMode) != 0) {
            const int error = errno;
            discard();
            throw ImageCacheException(ImageCacheError::fileOpenError, statusDetail(error));
        }
    }
    ~TemporaryFile() { discard(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] int descriptor() const { return descriptor_; }

    void commit()
    {
        if (::close(descriptor_) != 0) {
            descriptor_ = -1;
            throw ImageCacheException(ImageCacheError::writeError, statusDetail(errno));
        }
        descriptor_ = -1;
        if (::rename(path_.constData(), finalPath_.constData()) != 0) {
            throw ImageCacheException(ImageCacheError::fileRenameError, statusDetail(errno));
        }
        committed_ = true;
    }

private:
    void discard()
    {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
        if (!committed_) {
            ::unlink(path_.constData());
            committed_ = true;
        }
    }

    QByteArray finalPath_;
    QByteArray path_;
    int descriptor_ = -1;
    bool committed_ = false;
};

class Mapping {
public:
    Mapping(int descriptor, std::size_t length, int protection, int flags)
        : length_(length)
    {
        address_ = ::mmap(nullptr, length, protection, flags, descriptor, 0);
        if (address_ == MAP_FAILED) {
            throw ImageCacheException(ImageCacheError::fileMappingError, statusDetail(errno));
        }
    }
    ~Mapping() { ::munmap(address_, length_); }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    [[nodiscard]] unsigned char* bytes() const { return static_cast<unsigned char*>(address_); }
    [[nodiscard]] std::size_t length() const { return length_; }

private:
    void* address_;
    std::size_t length_;
};

} // namespace

void writeMappedFile(const QString& path, std::size_t length, const std::function<void(unsigned char*)>& fill)
{
    TemporaryFile file(path);
    if (::ftruncate(file.descriptor(), static_cast<off_t>(length)) != 0) {
        throw ImageCacheException(ImageCacheError::fileTruncateError, statusDetail(errno));
    }
    {
        const Mapping mapping(file.descriptor(), length, PROT_READ | PROT_WRITE, MAP_SHARED);
        fill(mapping.bytes());
        if (::msync(mapping.bytes(), length, MS_SYNC) != 0) {
            throw ImageCacheException(ImageCacheError::fileSyncingError, statusDetail(errno));
        }
    }
    file.commit();
}

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    TemporaryFile file(path);
    std::size_t written = 0;
    while (written < static_cast<std::size_t>(bytes.size())) {
        const ssize_t result
            = ::write(file.descriptor(), bytes.constData() + written, static_cast<std::size_t>(bytes.size()) - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            throw ImageCacheException(ImageCacheError::writeError, statusDetail(result < 0 ? errno : EIO));
        }
        written += static_cast<std::size_t>(result);
    }
    file.commit();
}

void readMappedFile(const QString& path, std::size_t length, const std::function<void(const unsigned char*)>& copy)
{
    const QByteArray native = nativePath(path);
    const int descriptor = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        throw ImageCacheException(ImageCacheError::fileOpenError, statusDetail(errno));
    }
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer { descriptor };
    // A file shorter than its entry says (changed behind the manager's back) must not be mapped past its end.
    const off_t size = ::lseek(descriptor, 0, SEEK_END);
    if (size < 0 || static_cast<std::size_t>(size) < length) {
        throw ImageCacheException(ImageCacheError::fileMappingError, statusDetail(size < 0 ? errno : EINVAL));
    }
    const Mapping mapping(descriptor, length, PROT_READ, MAP_PRIVATE);
    copy(mapping.bytes());
}

} // namespace metal_globals
