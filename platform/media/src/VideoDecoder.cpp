#include "platform/media/VideoDecoder.hpp"

#include "FrameSource.hpp"

namespace platform::media {

namespace {
// Asking up to this far past the last decoded frame decodes on instead of seeking back to a key frame.
constexpr double decodeOnWindow = 1.0;
} // namespace

VideoDecoder::VideoDecoder(const std::filesystem::path& path, QSize maximumSize)
    : source_(std::make_unique<detail::FrameSource>(path, maximumSize))
{
}

VideoDecoder::~VideoDecoder() = default;
VideoDecoder::VideoDecoder(VideoDecoder&&) noexcept = default;
VideoDecoder& VideoDecoder::operator=(VideoDecoder&&) noexcept = default;

QSize VideoDecoder::naturalSize() const { return source_->naturalSize(); }
QSize VideoDecoder::outputSize() const { return source_->outputSize(); }
double VideoDecoder::duration() const { return source_->duration(); }
double VideoDecoder::frameRate() const { return source_->frameRate(); }

std::optional<VideoFrame> VideoDecoder::frameAt(double time, SeekTolerance tolerance)
{
    bool seeked = false;
    if (!position_ || time < *position_ || time - *position_ > decodeOnWindow) {
        source_->seek(time);
        seeked = true;
        lastReturned_.reset();
    }
    const auto keep = [this](const AVFrame& frame) {
        lastReturned_ = source_->convert(frame);
        return lastReturned_;
    };
    detail::FramePtr latestBefore;
    while (detail::FramePtr frame = source_->next()) {
        const double seconds = source_->seconds(*frame);
        if (!tolerance.isExact() && seconds >= time - tolerance.before && seconds <= time + tolerance.after) {
            position_ = seconds;
            return keep(*frame);
        }
        if (seconds <= time) {
            position_ = seconds;
            latestBefore = std::move(frame);
            continue;
        }
        // The first frame after the time: the one before it was on screen. This one stays for the next request.
        if (latestBefore) {
            source_->putBack(std::move(frame));
            return keep(*latestBefore);
        }
        if (!seeked && lastReturned_ && lastReturned_->time <= time) {
            source_->putBack(std::move(frame));
            return lastReturned_;
        }
        // Before the first frame: show the first frame.
        auto first = keep(*frame);
        source_->putBack(std::move(frame));
        position_ = std::nullopt;
        return first;
    }
    if (latestBefore) {
        return keep(*latestBefore);
    }
    if (!seeked && lastReturned_) {
        return lastReturned_;
    }
    return std::nullopt;
}

std::optional<VideoFrame> VideoDecoder::frameAfterLast()
{
    if (!position_ || !lastReturned_) {
        return std::nullopt;
    }
    detail::FramePtr frame = source_->next();
    if (!frame) {
        return std::nullopt;
    }
    position_ = source_->seconds(*frame);
    lastReturned_ = source_->convert(*frame);
    // The frame after it is decoded now too: frameAt needs it to know where this one ends.
    if (detail::FramePtr following = source_->next()) {
        source_->putBack(std::move(following));
    }
    return lastReturned_;
}

} // namespace platform::media
