#include "ResourceInput.hpp"

#include "platform/media/MediaError.hpp"

namespace platform::media::detail {

namespace {
constexpr int bufferSize = 64 * 1024;
}

bool isResourcePath(const std::filesystem::path& path) { return path.native().starts_with(":/"); }

ResourceInput::ResourceInput(const std::filesystem::path& path)
    : file_(QString::fromStdString(path.native()))
{
    if (!file_.open(QIODevice::ReadOnly)) {
        throw MediaException(MediaError::fileNotFound, path.string());
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
    if (buffer == nullptr) {
        throw std::bad_alloc();
    }
    context_ = avio_alloc_context(buffer, bufferSize, 0, this, &ResourceInput::read, nullptr, &ResourceInput::seek);
    if (context_ == nullptr) {
        av_free(buffer);
        throw std::bad_alloc();
    }
}

ResourceInput::~ResourceInput()
{
    // The context may have replaced its buffer; it is freed from the context, not from the first pointer.
    av_freep(&context_->buffer);
    avio_context_free(&context_);
}

int ResourceInput::read(void* opaque, uint8_t* buffer, int size)
{
    const qint64 count = static_cast<ResourceInput*>(opaque)->file_.read(reinterpret_cast<char*>(buffer), size);
    if (count < 0) {
        return AVERROR(EIO);
    }
    return count == 0 ? AVERROR_EOF : static_cast<int>(count);
}

int64_t ResourceInput::seek(void* opaque, int64_t offset, int whence)
{
    QFile& file = static_cast<ResourceInput*>(opaque)->file_;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return file.size();
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += file.pos();
        break;
    case SEEK_END:
        offset += file.size();
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (offset < 0 || offset > file.size() || !file.seek(offset)) {
        return AVERROR(EINVAL);
    }
    return offset;
}

} // namespace platform::media::detail
