#include "FramePicker.hpp"

namespace platform::media::detail {

namespace {
// Asking up to this far past the last decoded frame decodes on instead of seeking back to a key frame.
constexpr double decodeOnWindow = 1.0;
} // namespace

FramePicker::FramePicker(const std::filesystem::path& path, QSize maximumSize)
    : source_(path, maximumSize)
{
}

DecodedFrame FramePicker::keep(FramePtr frame)
{
    const double time = source_.seconds(*frame);
    lastReturned_ = DecodedFrame { time, std::shared_ptr<const AVFrame>(std::move(frame)) };
    return *lastReturned_;
}

std::optional<DecodedFrame> FramePicker::frameAt(double time, SeekTolerance tolerance)
{
    bool seeked = false;
    if (!position_ || time < *position_ || time - *position_ > decodeOnWindow) {
        source_.seek(time);
        seeked = true;
        lastReturned_.reset();
    }
    FramePtr latestBefore;
    while (FramePtr frame = source_.next()) {
        const double seconds = source_.seconds(*frame);
        if (!tolerance.isExact() && seconds >= time - tolerance.before && seconds <= time + tolerance.after) {
            position_ = seconds;
            return keep(std::move(frame));
        }
        if (seconds <= time) {
            position_ = seconds;
            latestBefore = std::move(frame);
            continue;
        }
        // The first frame after the time: the one before it was on screen. This one stays for the next request.
        if (latestBefore) {
            source_.putBack(std::move(frame));
            return keep(std::move(latestBefore));
        }
        if (!seeked && lastReturned_ && lastReturned_->time <= time) {
            source_.putBack(std::move(frame));
            return lastReturned_;
        }
        // Before the first frame: show the first frame, which stays for the next request too.
        FramePtr first = makeFrame();
        if (av_frame_ref(first.get(), frame.get()) < 0) {
            throw std::bad_alloc();
        }
        source_.putBack(std::move(frame));
        position_ = std::nullopt;
        return keep(std::move(first));
    }
    if (latestBefore) {
        return keep(std::move(latestBefore));
    }
    if (!seeked && lastReturned_) {
        return lastReturned_;
    }
    return std::nullopt;
}

std::optional<DecodedFrame> FramePicker::frameAfterLast()
{
    std::optional<DecodedFrame> next = takeFrameAfterLast();
    // The frame after it is decoded now too: frameAt needs it to know where this one ends.
    if (next) {
        if (FramePtr following = source_.next()) {
            source_.putBack(std::move(following));
        }
    }
    return next;
}

std::optional<DecodedFrame> FramePicker::takeFrameAfterLast()
{
    if (!decodesOn()) {
        return std::nullopt;
    }
    FramePtr frame = source_.next();
    if (!frame) {
        return std::nullopt;
    }
    position_ = source_.seconds(*frame);
    return keep(std::move(frame));
}

} // namespace platform::media::detail
