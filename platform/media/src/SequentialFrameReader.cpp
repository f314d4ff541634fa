#include "platform/media/SequentialFrameReader.hpp"

#include "FrameCursor.hpp"

namespace platform::media {

SequentialFrameReader::SequentialFrameReader(const std::filesystem::path& path, QSize maximumSize, int decodeThreads)
    : cursor_(std::make_unique<detail::FrameCursor>(path, maximumSize, decodeThreads))
{
}

SequentialFrameReader::~SequentialFrameReader() = default;
SequentialFrameReader::SequentialFrameReader(SequentialFrameReader&&) noexcept = default;
SequentialFrameReader& SequentialFrameReader::operator=(SequentialFrameReader&&) noexcept = default;

QSize SequentialFrameReader::outputSize() const { return cursor_->source().outputSize(); }
double SequentialFrameReader::duration() const { return cursor_->source().duration(); }

std::optional<VideoFrame> SequentialFrameReader::frame(double time)
{
    const detail::FrameCursor::Pick pick = cursor_->frame(time);
    if (pick.frame == nullptr) {
        current_.reset();
    } else if (pick.isNew || !current_) {
        current_ = cursor_->source().convert(*pick.frame);
    }
    return current_;
}

} // namespace platform::media
