#include "FrameSource.hpp"

#include "YuvRgbRows.hpp"
#include "platform/media/MediaError.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace platform::media {

SeekTolerance SeekTolerance::infinite()
{
    return { std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity() };
}

QSize fittedSize(QSize natural, QSize maximum)
{
    if (maximum.isEmpty() || (natural.width() <= maximum.width() && natural.height() <= maximum.height())) {
        return natural;
    }
    const double scale = std::min(static_cast<double>(maximum.width()) / natural.width(),
        static_cast<double>(maximum.height()) / natural.height());
    return { std::max(1, static_cast<int>(std::lround(natural.width() * scale))),
        std::max(1, static_cast<int>(std::lround(natural.height() * scale))) };
}

namespace detail {

FrameSource::FrameSource(const std::filesystem::path& path, QSize maximumSize, int decodeThreads)
    : FrameSource(path, maximumSize, decodeThreads, -1)
{
    if (const int alphaIndex = input_->alphaStream(streamIndex_); alphaIndex >= 0) {
        alpha_ = std::make_unique<FrameSource>(path, QSize(), decodeThreads, alphaIndex);
    }
}

FrameSource::FrameSource(const std::filesystem::path& path, QSize maximumSize, int decodeThreads, int streamIndex)
    : path_(path)
    , chosenStream_(streamIndex >= 0 ? std::optional<int>(streamIndex) : std::nullopt)
    , decodeThreads_(decodeThreads)
    , packet_(makePacket())
{
    open();
    naturalSize_ = QSize(stream_->codecpar->width, stream_->codecpar->height);
    outputSize_ = fittedSize(naturalSize_, maximumSize);
    const AVRational rate = stream_->avg_frame_rate.num > 0 ? stream_->avg_frame_rate : stream_->r_frame_rate;
    frameRate_ = rate.den > 0 ? av_q2d(rate) : 0.0;
    const int64_t containerDuration = input_->context()->duration;
    if (containerDuration > 0) {
        duration_ = static_cast<double>(containerDuration) / AV_TIME_BASE;
    } else if (stream_->duration > 0) {
        duration_ = static_cast<double>(stream_->duration) * av_q2d(stream_->time_base);
    } else {
        duration_ = measuredDuration(path);
    }
}

void FrameSource::open()
{
    input_ = std::make_unique<InputFile>(path_);
    streamIndex_ = chosenStream_ ? *chosenStream_ : input_->bestStream(AVMEDIA_TYPE_VIDEO);
    if (streamIndex_ < 0 || streamIndex_ >= static_cast<int>(input_->context()->nb_streams)) {
        throw MediaException(MediaError::noVideoTrack, path_.string());
    }
    stream_ = input_->context()->streams[streamIndex_];
    decoder_ = openDecoder(*stream_, decodeThreads_);
    for (unsigned index = 0; index < input_->context()->nb_streams; ++index) {
        if (static_cast<int>(index) != streamIndex_) {
            input_->context()->streams[index]->discard = AVDISCARD_ALL;
        }
    }
    pending_.reset();
    previous_.reset();
    flushed_ = false;
}

bool FrameSource::receive(AVFrame& frame)
{
    while (true) {
        const int received = avcodec_receive_frame(decoder_.get(), &frame);
        if (received >= 0) {
            return true;
        }
        if (received == AVERROR_EOF || flushed_) {
            return false;
        }
        // The decoder wants input: feed it the next packet of the stream, or the end.
        bool fed = false;
        while (!fed) {
            if (!input_->readPacket(*packet_)) {
                avcodec_send_packet(decoder_.get(), nullptr);
                flushed_ = true;
                fed = true;
                break;
            }
            if (packet_->stream_index == streamIndex_) {
                // A corrupt packet is dropped; decoding goes on with the next one.
                avcodec_send_packet(decoder_.get(), packet_.get());
                fed = true;
            }
            av_packet_unref(packet_.get());
        }
    }
}

FramePtr FrameSource::next()
{
    if (pending_) {
        return std::move(pending_);
    }
    input_->armDeadline();
    FramePtr frame = makeFrame();
    if (!receive(*frame)) {
        return nullptr;
    }
    stampMissingTime(*frame);
    attachAlpha(*frame);
    return frame;
}

FramePtr FrameSource::frameAt(double target)
{
    // Tracks paired in one file share their frame times, up to their time bases' rounding.
    constexpr double rounding = 1e-4;
    FramePtr candidate = next();
    if (!candidate || seconds(*candidate) > target + rounding) {
        seek(target);
        candidate = next();
    }
    while (candidate && seconds(*candidate) < target - rounding) {
        candidate = next();
    }
    if (candidate && seconds(*candidate) <= target + rounding) {
        return candidate;
    }
    putBack(std::move(candidate));
    return nullptr;
}

namespace {

// The planar format of a colour frame's planes with an alpha plane added, or none.
std::optional<AVPixelFormat> withAlphaPlane(int format)
{
    switch (format) {
    case AV_PIX_FMT_YUV420P:
        return AV_PIX_FMT_YUVA420P;
    case AV_PIX_FMT_YUV422P:
        return AV_PIX_FMT_YUVA422P;
    case AV_PIX_FMT_YUV444P:
        return AV_PIX_FMT_YUVA444P;
    case AV_PIX_FMT_GBRP:
        return AV_PIX_FMT_GBRAP;
    default:
        return std::nullopt;
    }
}

} // namespace

void FrameSource::attachAlpha(AVFrame& frame)
{
    const std::optional<AVPixelFormat> merged = withAlphaPlane(frame.format);
    if (!alpha_ || !merged) {
        return;
    }
    const FramePtr alpha = alpha_->frameAt(seconds(frame));
    if (!alpha || alpha->format != AV_PIX_FMT_GRAY8 || alpha->width != frame.width || alpha->height != frame.height
        || alpha->buf[0] == nullptr) {
        return;
    }
    // The alpha track's grey plane becomes the frame's fourth plane; the frame holds a reference to its buffer.
    for (AVBufferRef*& slot : frame.buf) {
        if (slot != nullptr) {
            continue;
        }
        slot = av_buffer_ref(alpha->buf[0]);
        if (slot != nullptr) {
            frame.data[3] = alpha->data[0];
            frame.linesize[3] = alpha->linesize[0];
            frame.format = *merged;
        }
        return;
    }
}

void FrameSource::putBack(FramePtr frame) { pending_ = std::move(frame); }

void FrameSource::seek(double target)
{
    // The key frame found for a time can show after it: decoders that hold frames back stamp them later than
    // their packets, and a frame flushed without a timestamp has no time until frames before it are read. Step
    // back until the first frame is known to be at or before the time, or the stream starts.
    double from = target > 0 ? target : 0.0; // not a number: the start
    double step = 1.0;
    while (true) {
        positionAt(from);
        FramePtr first = next();
        const bool timed = first && first->best_effort_timestamp != AV_NOPTS_VALUE;
        if (from <= 0 || (timed && seconds(*first) <= target)) {
            pending_ = std::move(first);
            return;
        }
        from = (timed ? std::min(from, seconds(*first)) : from) - step;
        step *= 2;
    }
}

void FrameSource::positionAt(double target)
{
    pending_.reset();
    previous_.reset();
    input_->armDeadline();
    if (target <= 0
        || av_seek_frame(input_->context(), streamIndex_, streamTimestamp(*stream_, target), AVSEEK_FLAG_BACKWARD) < 0) {
        rewind();
        return;
    }
    avcodec_flush_buffers(decoder_.get());
    flushed_ = false;
}

void FrameSource::rewind()
{
    // Without an index (Matroska written as a stream) a container may refuse to seek even to its start, and a
    // byte seek lands in its header: open it afresh instead.
    const int64_t start = stream_->start_time == AV_NOPTS_VALUE ? 0 : stream_->start_time;
    if (av_seek_frame(input_->context(), streamIndex_, start, AVSEEK_FLAG_BACKWARD) < 0) {
        open();
        return;
    }
    avcodec_flush_buffers(decoder_.get());
    flushed_ = false;
}

double FrameSource::seconds(const AVFrame& frame) const
{
    const int64_t timestamp = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    return timestamp == AV_NOPTS_VALUE ? 0.0 : streamSeconds(*stream_, timestamp);
}

void FrameSource::stampMissingTime(AVFrame& frame)
{
    if (frame.best_effort_timestamp == AV_NOPTS_VALUE) {
        frame.best_effort_timestamp = frame.pts;
    }
    // The frame flushed last from a decoder that reorders carries none: it follows the frame before it.
    if (frame.best_effort_timestamp == AV_NOPTS_VALUE && previous_) {
        frame.best_effort_timestamp = previous_->timestamp + previous_->duration;
    }
    if (frame.best_effort_timestamp == AV_NOPTS_VALUE) {
        previous_.reset();
        return;
    }
    previous_ = Stamp { frame.best_effort_timestamp, frameTicks(frame) };
}

int64_t FrameSource::frameTicks(const AVFrame& frame) const
{
    if (frame.pkt_duration > 0) {
        return frame.pkt_duration;
    }
    const AVRational rate = stream_->avg_frame_rate.num > 0 ? stream_->avg_frame_rate : stream_->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) {
        return 1;
    }
    return std::max<int64_t>(1, av_rescale_q(1, av_inv_q(rate), stream_->time_base));
}

// Frames become BGRA here, on the decoding thread (split over the cores). A shader converting uploaded planes
// costs llvmpipe several times the CPU of these rows.
VideoFrame FrameSource::convert(const AVFrame& frame, int reduction)
{
    if (frame.width <= 0 || frame.height <= 0 || frame.width > maximumFrameSide || frame.height > maximumFrameSide) {
        throw MediaException(MediaError::invalidDimensions);
    }
    // Scale from the frame's own size, which may differ from the header's.
    const QSize size(frame.width, frame.height);
    const QSize fitted = size == naturalSize_ ? outputSize_ : fittedSize(size, outputSize_);
    // Reduced from the frame's own size when it is not scaled anyway and its layout has reduced rows (scaling
    // would cost more than it saves).
    const auto format = static_cast<AVPixelFormat>(frame.format);
    const int reduced = fitted == size && YuvToBgraRows::converts(format, reduction) ? reduction : 1;
    const QSize target = reducedSize(fitted, reduced);
    const YuvColour colour = yuvColour(frame);
    const auto key = std::make_tuple(frame.format, size, colour.matrix, colour.fullRange, target, reduced);
    if (key != converterKey_) {
        converter_.reset();
        converterKey_ = {};
        converter_ = reduced > 1 ? std::make_unique<PictureConverter>(format, size, target, reduced)
                                 : std::make_unique<PictureConverter>(format, size, AV_PIX_FMT_BGRA, target);
        converter_->setYuvColour(colour);
        converterKey_ = key;
    }
    if (!pool_ || pool_->width() != target.width() || pool_->height() != target.height()) {
        pool_ = std::make_unique<gpu::PixelBufferPool>(target.width(), target.height(), gpu::PixelBufferFormat::bgra32, 2, 64);
    }
    std::shared_ptr<gpu::PixelBuffer> pixels = pool_->createPixelBuffer().buffer;
    uint8_t* destination[4] = { reinterpret_cast<uint8_t*>(pixels->baseAddress()), nullptr, nullptr, nullptr };
    const int destinationStride[4] = { pixels->bytesPerRow(), 0, 0, 0 };
    converter_->convert(frame, *borrowedFrame(AV_PIX_FMT_BGRA, target, destination, destinationStride));
    return { seconds(frame), std::move(pixels) };
}

YuvColour yuvColour(const AVFrame& frame)
{
    // Decoders copy the tags from the file as they find them, so they may be no case of their enumerations: they
    // are read as numbers.
    const auto number = [](const auto& tag) {
        std::underlying_type_t<std::remove_cvref_t<decltype(tag)>> value = 0;
        std::memcpy(&value, &tag, sizeof value);
        return value;
    };
    YuvColour colour;
    colour.fullRange = number(frame.color_range) == AVCOL_RANGE_JPEG;
    switch (number(frame.colorspace)) {
    case AVCOL_SPC_BT709:
        colour.matrix = SWS_CS_ITU709;
        break;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
        colour.matrix = SWS_CS_ITU601;
        break;
    case AVCOL_SPC_SMPTE240M:
        colour.matrix = SWS_CS_SMPTE240M;
        break;
    case AVCOL_SPC_FCC:
        colour.matrix = SWS_CS_FCC;
        break;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        colour.matrix = SWS_CS_BT2020;
        break;
    default:
        // Untagged: high definition (720 rows and more) is BT.709, standard definition BT.601.
        colour.matrix = frame.height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
        break;
    }
    return colour;
}

std::optional<YuvPlanes> yuv420Or444Planes(const AVFrame& frame)
{
    const bool fullRangeLayout = frame.format == AV_PIX_FMT_YUVJ420P || frame.format == AV_PIX_FMT_YUVJ444P;
    const bool fullChroma = frame.format == AV_PIX_FMT_YUV444P || frame.format == AV_PIX_FMT_YUVJ444P;
    if ((frame.format != AV_PIX_FMT_YUV420P && !fullRangeLayout && !fullChroma) || frame.width <= 0 || frame.height <= 0
        || frame.linesize[0] <= 0 || frame.linesize[1] <= 0 || frame.linesize[2] <= 0) {
        return std::nullopt;
    }
    const YuvColour colour = yuvColour(frame);
    YuvPlanes planes;
    planes.size = QSize(frame.width, frame.height);
    for (std::size_t plane = 0; plane < 3; ++plane) {
        planes.data.at(plane) = reinterpret_cast<const std::byte*>(frame.data[plane]);
        planes.bytesPerRow.at(plane) = frame.linesize[plane];
    }
    planes.matrix = yuvMatrix(colour.matrix);
    planes.fullRange = colour.fullRange || fullRangeLayout;
    planes.fullChroma = fullChroma;
    return planes;
}

std::optional<YuvPlanes> yuv420Planes(const AVFrame& frame)
{
    auto planes = yuv420Or444Planes(frame);
    if (planes && planes->fullChroma) {
        return std::nullopt;
    }
    return planes;
}

} // namespace detail
} // namespace platform::media
