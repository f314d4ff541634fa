#include "FrameCursor.hpp"

#include "platform/media/SequentialFrameReader.hpp"

namespace platform::media::detail {

namespace {
// Frame times read back from containers are rounded; a request this close to a frame's start shows that frame.
constexpr double timeEpsilon = 1e-6;
} // namespace

FrameCursor::FrameCursor(const std::filesystem::path& path, QSize maximumSize, int decodeThreads)
    : source_(path, maximumSize, decodeThreads)
{
}

FrameCursor::Pick FrameCursor::frame(double time)
{
    const std::optional<double> currentTime = current_ ? std::optional(source_.seconds(*current_)) : std::nullopt;
    const bool backwards = lastRequest_ && time < *lastRequest_ && (!currentTime || time < *currentTime - timeEpsilon);
    const bool farAhead = currentTime && time - *currentTime > SequentialFrameReader::seekAheadThreshold;
    if (backwards || farAhead) {
        source_.seek(time);
        current_.reset();
    }
    lastRequest_ = time;

    FramePtr latest;
    while (FramePtr next = source_.next()) {
        if (source_.seconds(*next) > time + timeEpsilon) {
            source_.putBack(std::move(next));
            break;
        }
        latest = std::move(next);
    }
    if (!latest) {
        return { current_.get(), false };
    }
    current_ = std::move(latest);
    return { current_.get(), true };
}

} // namespace platform::media::detail
