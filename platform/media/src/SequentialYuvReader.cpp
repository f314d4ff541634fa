#include "platform/media/SequentialYuvReader.hpp"

#include "FrameCursor.hpp"
#include "platform/media/MediaError.hpp"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace platform::media {

SequentialYuvReader::SequentialYuvReader(const std::filesystem::path& path, int decodeThreads)
    : cursor_(std::make_unique<detail::FrameCursor>(path, QSize(), decodeThreads))
{
}

SequentialYuvReader::~SequentialYuvReader() = default;

QSize SequentialYuvReader::naturalSize() const { return cursor_->source().naturalSize(); }

std::shared_ptr<const YuvPicture> SequentialYuvReader::picture(double time)
{
    const detail::FrameCursor::Pick pick = cursor_->frame(time);
    if (pick.frame == nullptr) {
        current_.reset();
        return nullptr;
    }
    if (!pick.isNew && current_) {
        return current_;
    }
    // A new reference to the decoder's buffers: the cursor lets go of its frame at the next call.
    std::shared_ptr<AVFrame> frame(av_frame_clone(pick.frame), [](AVFrame* cloned) { av_frame_free(&cloned); });
    if (!frame) {
        throw std::bad_alloc();
    }
    const std::optional<YuvPlanes> planes = detail::yuv420Or444Planes(*frame);
    if (!planes) {
        const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame->format));
        throw MediaException(MediaError::unsupportedCodec,
            std::string("pictures in ") + (name != nullptr ? name : "an unknown layout") + ", not 8-bit 4:2:0 or 4:4:4");
    }
    auto picture = std::make_shared<YuvPicture>();
    picture->time = cursor_->source().seconds(*frame);
    picture->planes = *planes;
    picture->owner = std::move(frame);
    current_ = std::move(picture);
    return current_;
}

} // namespace platform::media
