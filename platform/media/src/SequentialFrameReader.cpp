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
    return frame(time, 1);
}

std::optional<VideoFrame> SequentialFrameReader::frame(double time, int reduction)
{
    const detail::FrameCursor::Pick pick = cursor_->frame(time);
    if (pick.frame == nullptr) {
        current_.reset();
    } else if (pick.isNew || !current_ || reduction != currentReduction_) {
        current_ = cursor_->source().convert(*pick.frame, reduction);
        currentReduction_ = reduction;
    }
    return current_;
}

int shownSizeReduction(QSize frame, QSizeF shown)
{
    if (!(shown.width() > 0 && shown.height() > 0)) {
        return 1;
    }
    for (const int reduction : { 4, 2 }) {
        if (shown.width() * reduction <= frame.width() && shown.height() * reduction <= frame.height()) {
            return reduction;
        }
    }
    return 1;
}

} // namespace platform::media
