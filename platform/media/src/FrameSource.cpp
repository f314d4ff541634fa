#include "FrameSource.hpp"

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

FrameSource::FrameSource(const std::filesystem::path& path, QSize maximumSize)
    : input_(path)
    , packet_(makePacket())
{
    streamIndex_ = input_.bestStream(AVMEDIA_TYPE_VIDEO);
    if (streamIndex_ < 0) {
        throw MediaException(MediaError::noVideoTrack, path.string());
    }
    stream_ = input_.context()->streams[streamIndex_];
    decoder_ = openDecoder(*stream_);
    naturalSize_ = QSize(stream_->codecpar->width, stream_->codecpar->height);
    outputSize_ = fittedSize(naturalSize_, maximumSize);
    const AVRational rate = stream_->avg_frame_rate.num > 0 ? stream_->avg_frame_rate : stream_->r_frame_rate;
    frameRate_ = rate.den > 0 ? av_q2d(rate) : 0.0;
    const int64_t containerDuration = input_.context()->duration;
    if (containerDuration > 0) {
        duration_ = static_cast<double>(containerDuration) / AV_TIME_BASE;
    } else if (stream_->duration > 0) {
        duration_ = static_cast<double>(stream_->duration) * av_q2d(stream_->time_base);
    }
    for (unsigned index = 0; index < input_.context()->nb_streams; ++index) {
        if (static_cast<int>(index) != streamIndex_) {
            input_.context()->streams[index]->discard = AVDISCARD_ALL;
        }
    }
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
            if (!input_.readPacket(*packet_)) {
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
    input_.armDeadline();
    FramePtr frame = makeFrame();
    if (!receive(*frame)) {
        return nullptr;
    }
    return frame;
}

void FrameSource::putBack(FramePtr frame) { pending_ = std::move(frame); }

void FrameSource::seek(double target)
{
    pending_.reset();
    input_.armDeadline();
    const int64_t timestamp = streamTimestamp(*stream_, std::max(0.0, target));
    if (av_seek_frame(input_.context(), streamIndex_, timestamp, AVSEEK_FLAG_BACKWARD) < 0) {
        // Before the first key frame's timestamp, or a container without an index: start over.
        av_seek_frame(input_.context(), streamIndex_, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE);
    }
    avcodec_flush_buffers(decoder_.get());
    flushed_ = false;
}

double FrameSource::seconds(const AVFrame& frame) const
{
    const int64_t timestamp = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    return timestamp == AV_NOPTS_VALUE ? 0.0 : streamSeconds(*stream_, timestamp);
}

// Frames become BGRA here, on the decoding thread (split over the cores), and are uploaded as BGRA textures.
// Uploading the YUV planes and converting in a shader would shift the conversion onto the GUI thread, where every
// GL call runs (on llvmpipe a shader is CPU work too), so the conversion stays with the decoder.
VideoFrame FrameSource::convert(const AVFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0 || frame.width > maximumFrameSide || frame.height > maximumFrameSide) {
        throw MediaException(MediaError::invalidDimensions);
    }
    // Scale from the frame's own size, which may differ from the header's.
    const QSize size(frame.width, frame.height);
    const QSize target = size == naturalSize_ ? outputSize_ : fittedSize(size, outputSize_);
    const YuvColour colour = yuvColour(frame);
    const auto key = std::make_tuple(frame.format, size, colour.matrix, colour.fullRange, target);
    if (key != converterKey_) {
        converter_.reset();
        converterKey_ = {};
        converter_ = std::make_unique<PictureConverter>(
            static_cast<AVPixelFormat>(frame.format), size, AV_PIX_FMT_BGRA, target);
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

} // namespace detail
} // namespace platform::media
