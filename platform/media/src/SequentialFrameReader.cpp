#include "platform/media/SequentialFrameReader.hpp"

#include "FrameSource.hpp"

namespace platform::media {

namespace {
// Frame times read back from containers are rounded; a request this close to a frame's start shows that frame.
constexpr double timeEpsilon = 1e-6;
} // namespace

SequentialFrameReader::SequentialFrameReader(const std::filesystem::path& path, QSize maximumSize)
    : source_(std::make_unique<detail::FrameSource>(path, maximumSize))
{
}

SequentialFrameReader::~SequentialFrameReader() = default;
SequentialFrameReader::SequentialFrameReader(SequentialFrameReader&&) noexcept = default;
SequentialFrameReader& SequentialFrameReader::operator=(SequentialFrameReader&&) noexcept = default;

QSize SequentialFrameReader::outputSize() const { return source_->outputSize(); }
double SequentialFrameReader::duration() const { return source_->duration(); }

std::optional<VideoFrame> SequentialFrameReader::frame(double time)
{
    const bool backwards = lastRequest_ && time < *lastRequest_ && (!current_ || time < current_->time - timeEpsilon);
    const bool farAhead = current_ && time - current_->time > seekAheadThreshold;
    if (backwards || farAhead) {
        source_->seek(time);
        current_.reset();
    }
    lastRequest_ = time;

    detail::FramePtr latest;
    while (detail::FramePtr next = source_->next()) {
        if (source_->seconds(*next) > time + timeEpsilon) {
            source_->putBack(std::move(next));
            break;
        }
        latest = std::move(next);
    }
    if (latest) {
        current_ = source_->convert(*latest);
    }
    return current_;
}

} // namespace platform::media
