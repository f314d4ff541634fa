#include "platform/media/VideoDecoder.hpp"

#include "FramePicker.hpp"

namespace platform::media {

VideoDecoder::VideoDecoder(const std::filesystem::path& path, QSize maximumSize)
    : picker_(std::make_unique<detail::FramePicker>(path, maximumSize))
{
}

VideoDecoder::~VideoDecoder() = default;
VideoDecoder::VideoDecoder(VideoDecoder&&) noexcept = default;
VideoDecoder& VideoDecoder::operator=(VideoDecoder&&) noexcept = default;

QSize VideoDecoder::naturalSize() const { return picker_->source().naturalSize(); }
QSize VideoDecoder::outputSize() const { return picker_->source().outputSize(); }
double VideoDecoder::duration() const { return picker_->source().duration(); }
double VideoDecoder::frameRate() const { return picker_->source().frameRate(); }

std::optional<VideoFrame> VideoDecoder::frameAt(double time, SeekTolerance tolerance)
{
    return converted(picker_->frameAt(time, tolerance));
}

std::optional<VideoFrame> VideoDecoder::frameAfterLast() { return converted(picker_->frameAfterLast()); }

std::optional<VideoFrame> VideoDecoder::converted(const std::optional<detail::DecodedFrame>& frame)
{
    if (!frame) {
        return std::nullopt;
    }
    // The picker gives a frame still on screen again: it is converted once.
    const bool same = !lastConverted_.owner_before(frame->frame) && !frame->frame.owner_before(lastConverted_);
    if (lastReturned_ && same) {
        return lastReturned_;
    }
    lastReturned_ = picker_->source().convert(*frame->frame);
    lastConverted_ = frame->frame;
    return lastReturned_;
}

} // namespace platform::media
